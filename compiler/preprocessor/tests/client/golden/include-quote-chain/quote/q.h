/* Names the quote directory, the counterpart of the one in brackets. */
int from_quote_dir;

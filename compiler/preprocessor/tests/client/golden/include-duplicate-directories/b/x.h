/* Ends the #include_next chain, as it includes nothing further. */
int from_b;

/* Holds one declaration that proves the header was found. */
int vers2;

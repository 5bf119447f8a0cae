/* Places the operator between declarations, with more text on its line. */
int before;
_Pragma("TOV warning \"from the operator\"") int after;
int last;

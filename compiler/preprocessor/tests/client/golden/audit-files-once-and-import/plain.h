/* Has no guard, so only #import in main.c can prevent a repeat. */
int plain_body;

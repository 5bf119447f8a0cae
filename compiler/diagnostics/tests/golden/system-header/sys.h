/* Defines the macro BAD as 1 and declares nothing. */
#define BAD 1

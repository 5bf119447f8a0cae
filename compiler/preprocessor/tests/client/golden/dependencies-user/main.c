/*
 * Includes one quoted and one angled header, which the user-header rules treat differently.
 */
#include "a.h"
#include <sys.h>
int main_file;

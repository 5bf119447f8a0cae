/*
 * Starts the chain with an angled include, then adds its own text.
 */
#include <x.h>
int main_text;

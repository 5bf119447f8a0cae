/*
 * Includes q.h in quotes and in angles to compare the chains.
 */
#include "q.h"
int one;
#include <q.h>
int two;
#include <nowhere.h>
int three;

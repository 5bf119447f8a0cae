/*
 * Appears a single time although main.c includes it twice.
 */
#pragma once
int once;

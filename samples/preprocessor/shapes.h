/*
 * Supplies the shape macros; the guard makes a second inclusion empty.
 */
#ifndef SHAPES_H
#define SHAPES_H
#define SIDE 4
#define AREA(w, h) ((w) * (h))
#define SHAPES_VERSION 1.2
#endif

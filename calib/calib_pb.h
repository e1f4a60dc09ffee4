// Problem points of the last adjustment: rows whose adjustment did not hold.
#pragma once

struct calib_pb_noeud {
    int row;
    calib_pb_noeud* next;
};

extern calib_pb_noeud* calib_pb;
extern calib_pb_noeud* der_calib_pb;

// Releases a list (the caller clears its head and tail).
void vider(calib_pb_noeud* liste);
// Appends a row at the tail.
void calib_pb_ajoute(int row);
// Releases calib_pb and clears head and tail.
void calib_pb_libere();

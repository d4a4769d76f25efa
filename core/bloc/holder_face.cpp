/*
 * StateFace's out-of-line constructor and destructor; the parent goes to QObject.
 */
#include "core/bloc/holder_face.h"

StateFace::StateFace(QObject *parent) : QObject(parent) {}

StateFace::~StateFace() = default;

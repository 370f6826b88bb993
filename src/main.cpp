/*
 * Hands control to zanfora::run and makes its result the exit status.
 */
#include "app.hpp"

int main() { return zanfora::run(); }

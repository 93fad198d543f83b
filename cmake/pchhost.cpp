// The one source of a precompiled-header host (cmake/Korvan.cmake): compiling
// it makes the header that the targets of its kind reuse.

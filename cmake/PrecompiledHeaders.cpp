// The one source of the targets that make the shared precompiled headers
// (cmake/PelmoraTargets.cmake): they are built for the headers, not for
// this object.

// Intentionally empty.
//
// `picpopup_demo_icons` is a static library because Qt then compiles the rcc
// output into an object library and passes those objects on to every
// executable that links it, directly or through another static library, so
// the icons register themselves without Q_INIT_RESOURCE. CMake still wants
// the static library to have one source of its own: this file.

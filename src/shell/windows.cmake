# The shell's windows over the store logic.
add_library(vantor_shell STATIC
  frm_about.cpp
  frm_login.cpp
  frm_pwd.cpp
  frm_splash.cpp
  frm_start.cpp
  logo.cpp
  mdl_vantor.cpp
  shell.qrc)
target_link_libraries(vantor_shell PUBLIC vantor_shell_store Qt6::Widgets Qt6::Svg)

if(TARGET vantor-screenshots)
  target_link_libraries(vantor-screenshots PRIVATE vantor_shell)
endif()

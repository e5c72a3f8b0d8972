# The one list of source folders, lowest first. Every .cpp under a core folder belongs
# to the core library, except those under a "ui" folder, which belong to the interface
# library with the folders that are wholly interface. Tests mirror these folders: the
# tests of a core folder also run in the sanitizer build, which builds the core alone.
set(TL_CORE_DIRS base platform settings image formats color adjust filters history)
set(TL_UI_ONLY_DIRS controls view panels filterui dialogs app)

function(tl_is_ui_file file out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${file})
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(top IN_LIST TL_UI_ONLY_DIRS OR rel MATCHES "(^|/)ui/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Collects the .cpp files under the given folders: the core ones (want_ui FALSE) or
# the interface ones (want_ui TRUE).
function(tl_collect out want_ui)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f ${files})
      tl_is_ui_file(${f} ui)
      if((ui AND want_ui) OR (NOT ui AND NOT want_ui))
        list(APPEND result ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every file resources/<TYPE>/<name>.<ext> becomes the resource ":/<TYPE>/<name>".
# Further arguments are pairs of a resource name ("<TYPE>/<name>") and a file the build
# makes.
function(tl_make_resources root out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*)
  set(qrc "<RCC>\n  <qresource prefix=\"/\">\n")
  foreach(f ${files})
    file(RELATIVE_PATH rel ${root} ${f})
    if(rel MATCHES "\\.(sh|md|txt|py)$" OR NOT rel MATCHES "/")
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(name ${rel} NAME_WE)
    string(APPEND qrc "    <file alias=\"${dir}/${name}\">${f}</file>\n")
  endforeach()
  set(made ${ARGN})
  while(made)
    list(POP_FRONT made alias f)
    string(APPEND qrc "    <file alias=\"${alias}\">${f}</file>\n")
  endwhile()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  set(qrc_file ${CMAKE_BINARY_DIR}/tessaline_resources.qrc)
  file(WRITE ${qrc_file}.new "${qrc}")
  file(COPY_FILE ${qrc_file}.new ${qrc_file} ONLY_IF_DIFFERENT)
  qt_add_resources(generated ${qrc_file})
  set(${out} ${generated} PARENT_SCOPE)
endfunction()

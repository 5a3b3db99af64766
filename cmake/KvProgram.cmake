# kv_add_program(<name> DIR <folder of text forms> FORMS <form files...> MODULE <module target>
#                [SWAP <form names...>] [EXECUTABLE <file>])
# kv_add_program(<name> DIR <folder> FORMS <form files...> PROCEDURES <text files...>
#                [EXECUTABLE <folder>/kvwin32])
# The second form is a program of line code: no module, one procedure record per text file
# (named after its stem, its first line the model path). Run by a copy named kvwin32.
# A program file <name>.jet in the current binary folder, written by kvjet from text forms:
# system.txt, definitionen.txt and ereignisviewer.txt, then FORMS in order (the first is
# the start form) and the module. The three come from modules/common/forms, the one data
# dictionary of every program, unless <DIR> holds its own (a test program's small one).
# EXECUTABLE also makes a copy of kvwin32 with the keyword list and the program attached. The
# target <name>_jet builds them. SWAP names forms of FORMS that start swapped out (form models
# that "Lade" brings in).
# The module gets the program's C++ header "kvjet/<name>.h", written by kvjet from the
# definitions form and FORMS (modules/common/sdk/Program.h): call kv_add_program in the folder
# that made the module.
# A module that links the shared procedure library (kv_module_library) gets the library's
# forms as well (KV_LIBRARY_FORMS): the notice window GL_NA_Fenster and the form models
# (KV_LIBRARY_MODELS) that "Lade" brings in, swapped out until then: GL_Memo_Fenster, the
# caller-ID display, the settings form with its label dialogs and the label model, and the small
# dialogs. <DIR> may hold its own of any; one named in FORMS stands there instead.
set(KV_COMMON_FORMS ${PROJECT_SOURCE_DIR}/modules/common/forms)
# The library's form models, each swapped out until "Lade" brings it in: the memo window, the
# caller-ID display, the settings form with its label dialogs and the label model, the small
# dialogs, the search characters, the field search, the marking dialog, the turnover lists,
# the send form of the internal mail, the picture file dialog, the parcel sticker with its count
# and foreign sender dialogs, the address list, the record card sheet, the letter form and the
# short message's editor and report, the three article label sheets and their skip dialog.
set(KV_LIBRARY_MODELS GL_Memo_Fenster GL_CallerID_Ausgabe GL_Systemtabelle GL_Systemtabelle_AK_Etikett
    GL_Systemtabelle_AK_Etikett2 GL_Systemtabelle_AK_Etikett3 GL_Etikett GL_Systeminfo GL_UeberSystem
    GL_Sprachenauswahl GL_KU_Info GL_Memo_Tabelle GL_InfoZeile GL_Zahleneingabe GL_Zahleneingabe2
    GL_DateiMemoEingabe GL_Staffelinfo GL_SQL_Suchzeichen GL_SQLFeldsuche GL_Markieren
    GM_FAKU_UListe GM_FAKU_UHRListe GL_Mail_Senden GL_BMPspeichern GL_Paket GL_DruckAnzahl GL_Paket_Fremdabsender
    GL_AdressListe GL_Karteiblatt GL_BriefDruck GL_Kurznachricht_Eingeben GL_Kurznachricht_Drucken
    GL_ArtikelEtikett GL_ArtikelEtikett_2 GL_ArtikelEtikett_3 GL_Etikettensprung)
# The shared forms (modules/common/forms/gl_*.txt) that a module linking the library carries, and
# whose handles and handler names kvjet writes into the library's header kvjet/library.h
# (kv_shared_handles): the notice window, the models in their order, then any other, kept and
# not swapped. A new shared form is its text file there, and a model's name in KV_LIBRARY_MODELS.
file(GLOB kv_shared_form_texts CONFIGURE_DEPENDS ${KV_COMMON_FORMS}/gl_*.txt)
set(KV_LIBRARY_FORMS gl_na_fenster)
foreach(model ${KV_LIBRARY_MODELS})
  string(TOLOWER "${model}" stem)
  list(APPEND KV_LIBRARY_FORMS ${stem})
endforeach()
foreach(text ${kv_shared_form_texts})
  get_filename_component(stem ${text} NAME_WE)
  if(NOT stem IN_LIST KV_LIBRARY_FORMS)
    list(APPEND KV_LIBRARY_FORMS ${stem})
  endif()
endforeach()
# The programs that carry the common definitions form, for the test that holds them to it.
add_custom_target(kv_dictionary_programs)

# <DIR>/<stem>.txt when there is one, else the common form.
function(kv_program_form_text out dir stem)
  if(EXISTS ${dir}/${stem}.txt)
    set(${out} ${dir}/${stem}.txt PARENT_SCOPE)
  else()
    set(${out} ${KV_COMMON_FORMS}/${stem}.txt PARENT_SCOPE)
  endif()
endfunction()

function(kv_add_program name)
  cmake_parse_arguments(ARG "" "DIR;MODULE;EXECUTABLE" "FORMS;PROCEDURES;SWAP" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  if(ARG_MODULE)
    kv_program_header(${name} ${ARG_MODULE} ${ARG_DIR} ${ARG_FORMS})
  endif()
  kv_program_form_text(definitions ${ARG_DIR} definitionen)
  if(definitions STREQUAL "${KV_COMMON_FORMS}/definitionen.txt")
    set_property(TARGET kv_dictionary_programs APPEND PROPERTY KV_PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/${name}.jet)
  endif()
  set(library_forms)
  if(ARG_MODULE)
    get_target_property(module_libs ${ARG_MODULE} LINK_LIBRARIES)
    if("kv_module_library" IN_LIST module_libs)
      set(library_forms ${KV_LIBRARY_FORMS})
      # A program that names one in FORMS carries it once, as it says.
      foreach(form ${ARG_FORMS})
        get_filename_component(stem ${form} NAME_WE)
        string(TOLOWER "${stem}" stem)
        list(REMOVE_ITEM library_forms ${stem})
      endforeach()
      foreach(model ${KV_LIBRARY_MODELS})
        string(TOLOWER "${model}" stem)
        if(stem IN_LIST library_forms)
          list(APPEND ARG_SWAP ${model})
        endif()
      endforeach()
    endif()
  endif()
  set(streams)
  set(manifest "")
  foreach(swapped ${ARG_SWAP})
    string(APPEND manifest "swap ${swapped}\n")
  endforeach()
  foreach(part system definitionen ereignisviewer ${ARG_FORMS} ${library_forms})
    get_filename_component(stem ${part} NAME_WE)
    set(text ${ARG_DIR}/${stem}.txt)
    if(part STREQUAL "system" OR part STREQUAL "definitionen" OR part STREQUAL "ereignisviewer"
       OR part IN_LIST library_forms)
      kv_program_form_text(text ${ARG_DIR} ${stem})
    endif()
    set(stream ${out}/${stem}.dfm)
    add_custom_command(OUTPUT ${stream}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND kvjet form ${text} ${stream}
      DEPENDS kvjet ${text} VERBATIM)
    list(APPEND streams ${stream})
    if(part STREQUAL "system")
      string(APPEND manifest "system ${stem}.dfm\n")
    elseif(part STREQUAL "definitionen")
      string(APPEND manifest "definitions ${stem}.dfm\n")
    elseif(part STREQUAL "ereignisviewer")
      string(APPEND manifest "eventviewer ${stem}.dfm\n")
    else()
      string(APPEND manifest "form ${stem}.dfm\n")
    endif()
  endforeach()
  foreach(procedure ${ARG_PROCEDURES})
    get_filename_component(stem ${procedure} NAME_WE)
    string(APPEND manifest "procedure ${stem} \"${ARG_DIR}/${procedure}\"\n")
    list(APPEND streams ${ARG_DIR}/${procedure})
  endforeach()
  if(ARG_MODULE)
    string(APPEND manifest "module \"$<TARGET_FILE:${ARG_MODULE}>\"\n")
  endif()
  file(GENERATE OUTPUT ${out}/${name}.manifest CONTENT "${manifest}")
  set(jet ${CMAKE_CURRENT_BINARY_DIR}/${name}.jet)
  add_custom_command(OUTPUT ${jet}
    COMMAND kvjet program ${out}/${name}.manifest ${jet}
    DEPENDS kvjet ${streams} ${ARG_MODULE} ${out}/${name}.manifest VERBATIM)
  set(outputs ${jet})
  if(ARG_EXECUTABLE)
    add_custom_command(OUTPUT ${ARG_EXECUTABLE}
      COMMAND kvjet attach $<TARGET_FILE:kvwin32> ${KV_KEYWORD_BLOCK_FILE} ${jet} ${ARG_EXECUTABLE}
      DEPENDS kvjet kvwin32 kv_keyword_block ${KV_KEYWORD_BLOCK_FILE} ${jet} VERBATIM)
    list(APPEND outputs ${ARG_EXECUTABLE})
  endif()
  add_custom_target(${name}_jet ALL DEPENDS ${outputs})
endfunction()

# The header kvjet/<name>.h of program <name> for <module>, from the program's definitions
# form and the forms (start form first).
function(kv_program_header name module dir)
  kv_program_form_text(definitions ${dir} definitionen)
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}/include)
  set(header ${include_dir}/kvjet/${name}.h)
  set(texts)
  foreach(form ${ARGN})
    get_filename_component(stem ${form} NAME_WE)
    list(APPEND texts ${dir}/${stem}.txt)
  endforeach()
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${include_dir}/kvjet
    COMMAND kvjet header ${KV_KEYWORD_BLOCK_FILE} ${name} ${header} ${definitions} ${texts}
    DEPENDS kvjet kv_keyword_block ${KV_KEYWORD_BLOCK_FILE} ${definitions} ${texts} VERBATIM)
  target_sources(${module} PRIVATE ${header})
  target_include_directories(${module} PRIVATE ${include_dir})
endfunction()

# The shared library's header kvjet/library.h and its source, from the common definitions form
# and the shared forms (KV_LIBRARY_FORMS): the handles in namespace kvlib (kvlib::GL_NA_Fenster,
# kvlib::GL_NA_Fenster.GL_NA_Text, kvlib::Kunden_Datei), bound at every _Init of a module that
# links <target>, and the handler names KV_ON takes.
function(kv_shared_handles target)
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/shared/include)
  set(header ${include_dir}/kvjet/library.h)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/shared/LibraryBindings.cpp)
  set(texts)
  foreach(stem ${KV_LIBRARY_FORMS})
    list(APPEND texts ${KV_COMMON_FORMS}/${stem}.txt)
  endforeach()
  add_custom_command(OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${include_dir}/kvjet
    COMMAND kvjet shared ${KV_KEYWORD_BLOCK_FILE} ${header} ${source} ${KV_COMMON_FORMS}/definitionen.txt ${texts}
    DEPENDS kvjet kv_keyword_block ${KV_KEYWORD_BLOCK_FILE} ${KV_COMMON_FORMS}/definitionen.txt ${texts} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${source})
  target_include_directories(${target} PUBLIC ${include_dir})
endfunction()

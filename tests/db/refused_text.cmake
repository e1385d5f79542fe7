# Statement text made at run time must not compile. Each case of
# refused/statement_text.cpp is compiled alone: case 0 (statements of
# literals) must compile, so that the others fail for their pasted text and
# not for a broken command; each other case must fail on a deleted or
# missing overload.
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only -fPIC)
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
set(snippet "${SNIPPETS}/statement_text.cpp")

foreach(case RANGE 0 7)
  execute_process(COMMAND "${COMPILER}" ${flags} -DCASE=${case} "${snippet}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(case EQUAL 0)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "statements of literals do not compile:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "case ${case}: text made at run time compiled into a statement")
  elseif(NOT err MATCHES "deleted|no matching|could not convert|conversion from")
    message(FATAL_ERROR "case ${case} failed for another reason:\n${err}")
  else()
    message(STATUS "case ${case} refused")
  endif()
endforeach()

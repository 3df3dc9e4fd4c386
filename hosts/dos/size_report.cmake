# Size report and layout check of one DOS executable, run after each link
# and as a test: cmake -DNM=nm -DELF=X.elf -DEXE=X.EXE [-DQUIET=ON] -P size_report.cmake
# Reads the layout symbols quil.ld defines and the MZ header of the
# executable, checks that they agree and fit, and prints code, data, bss,
# stack and the free bytes of the 64 KB data segment.
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${ELF} failed")
endif()

function(layout_symbol name out)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [aAtTdDbBrR] ${name}\n")
    message(FATAL_ERROR "${ELF}: no symbol ${name}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

foreach(symbol code_size data_size bss_size stack_size stack_top data_end data_paragraph
               data_segment_free extra_paragraphs)
  layout_symbol(__${symbol} ${symbol})
endforeach()

file(SIZE ${EXE} file_size)
file(READ ${EXE} header LIMIT 32 HEX)
function(header_word index out)
  math(EXPR at "${index} * 4")
  string(SUBSTRING "${header}" ${at} 4 bytes)
  string(SUBSTRING "${bytes}" 0 2 low)
  string(SUBSTRING "${bytes}" 2 2 high)
  math(EXPR value "0x${high}${low}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
set(fields signature last_page pages relocations header_paragraphs min_alloc max_alloc ss sp checksum ip cs)
set(index 0)
foreach(field ${fields})
  header_word(${index} ${field})
  math(EXPR index "${index} + 1")
endforeach()

get_filename_component(exe_name ${EXE} NAME)
math(EXPR header_file_size "(${pages} - 1) * 512 + ${last_page}")
if(last_page EQUAL 0)
  math(EXPR header_file_size "${pages} * 512")
endif()
math(EXPR load_paragraphs "(${file_size} - 32 + 15) / 16")
math(EXPR memory_given "(${load_paragraphs} + ${min_alloc}) * 16")
math(EXPR memory_needed "${data_paragraph} * 16 + ${stack_top} + 32768")
math(EXPR stack_top_word "${stack_top} % 65536")
# Each check: a condition that must hold, and what is wrong when it does not.
set(checks
  "signature EQUAL 23117" "no MZ signature"
  "header_file_size EQUAL file_size" "header gives ${header_file_size} bytes, file has ${file_size}"
  "relocations EQUAL 0" "relocation entries"
  "header_paragraphs EQUAL 2" "header is not 2 paragraphs"
  "min_alloc EQUAL extra_paragraphs AND max_alloc EQUAL min_alloc" "allocation is not the layout's"
  "memory_given GREATER_EQUAL memory_needed" "allocation ${memory_given} below the ${memory_needed} bytes needed"
  "ss EQUAL data_paragraph AND sp EQUAL stack_top_word" "SS:SP is not the top of the data segment's stack"
  "ip EQUAL 0 AND cs EQUAL 0" "entry is not CS:0"
  "code_size LESS_EQUAL 65536" "code above 64 KB"
  "stack_top LESS_EQUAL 65536" "data, bss and stack above 64 KB"
)
set(problems)
while(checks)
  list(POP_FRONT checks condition text)
  cmake_language(EVAL CODE "if(NOT (${condition}))\n  list(APPEND problems \"${text}\")\nendif()")
endwhile()
if(problems)
  string(REPLACE ";" "; " problems "${problems}")
  message(FATAL_ERROR "${exe_name}: layout broken: ${problems}")
endif()

if(NOT QUIET)
  math(EXPR memory_kb "(256 + ${memory_given} + 1023) / 1024")
  message("${exe_name}: code ${code_size}, data ${data_size}, bss ${bss_size}, stack ${stack_size}, "
          "free in the data segment ${data_segment_free} bytes; file ${file_size} bytes, "
          "needs ${memory_kb} KB of DOS memory with the page-slot block")
endif()

# Converts the sample board's pages (written to PAGES by quenvale-sample-pages) as
# the fetch would (CONVERT: pqv-fetched-form) and sorts them into the seed corpora
# under SEEDS: list pages for the list reader, post pages for the
# post reader, every page for the extraction targets (whose first four bytes
# choose the range, so a page is a seed as it stands).
file(GLOB lists "${PAGES}/list_*.html")
file(GLOB posts "${PAGES}/post_*.html")
file(GLOB all "${PAGES}/*.html")
execute_process(COMMAND "${CONVERT}" ${all} RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "pqv-fetched-form failed: ${converted}")
endif()
file(MAKE_DIRECTORY "${SEEDS}/fuzz_list_reader" "${SEEDS}/fuzz_post_reader")
file(COPY ${lists} "${PAGES}/error.html" DESTINATION "${SEEDS}/fuzz_list_reader")
file(COPY ${posts} "${PAGES}/error.html" DESTINATION "${SEEDS}/fuzz_post_reader")
foreach(target fuzz_extract_text fuzz_extract_body_text fuzz_extract_comment_text)
  file(MAKE_DIRECTORY "${SEEDS}/${target}")
  file(COPY ${all} DESTINATION "${SEEDS}/${target}")
endforeach()

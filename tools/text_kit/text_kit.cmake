# The tools' text toolkit: what the settings check, the simulation, the planner and the runner
# say and read alike. Compiled into every program that links the check's library.
set(RENT_TEXT_KIT_DIR ${CMAKE_SOURCE_DIR}/tools/text_kit)
set(RENT_TEXT_KIT_SOURCES ${RENT_TEXT_KIT_DIR}/blanks.cpp ${RENT_TEXT_KIT_DIR}/lines.cpp
  ${RENT_TEXT_KIT_DIR}/money_text.cpp)

# The game's sound effects and music loops, made with sox at build time from
# the recipes in make-sounds.sh into the packaged asset folder. Include this
# file from tools/CMakeLists.txt; it defines the target `sounds` (part of all).
find_program(MONDRAKE_SOX sox)
if(NOT MONDRAKE_SOX)
    message(FATAL_ERROR "sox is needed to make the game's sounds (Debian package sox)")
endif()

set(MONDRAKE_SOUNDS_DIR ${CMAKE_BINARY_DIR}/package/sounds)
set(mondrake_sound_files
    click.wav bomb.wav wand.wav complete_color.wav victory.wav paint.wav
    music_menu.ogg music_game1.ogg music_game2.ogg)
list(TRANSFORM mondrake_sound_files PREPEND ${MONDRAKE_SOUNDS_DIR}/ OUTPUT_VARIABLE mondrake_sound_outputs)

add_custom_command(
    OUTPUT ${mondrake_sound_outputs}
    COMMAND ${CMAKE_COMMAND} -E env SOX=${MONDRAKE_SOX} sh ${CMAKE_CURRENT_LIST_DIR}/make-sounds.sh ${MONDRAKE_SOUNDS_DIR}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-sounds.sh
    COMMENT "Making the game's sounds with sox"
    VERBATIM)
add_custom_target(sounds ALL DEPENDS ${mondrake_sound_outputs})

# The order of the libraries, bottom first. A library may link only libraries listed before it,
# so the graph runs one way: configure stops with an error on a link against the order, or on a
# library missing from this list. A new library goes into the group of its layer, after what
# it links.
set(KELVADO_LAYERS
  # the platform layer
  engine_core engine_util engine_json engine_platform engine_tween engine_world engine_input
  engine_audio engine_render engine_ui engine
  # the pure rules and records, and the online services' core
  kelvado_puzzle_rules kelvado_puzzle_data kelvado_puzzle_editor kelvado_progression_save kelvado_online
  # commerce: the billing library's mirror, the catalog, rewards and the store bridge
  kelvado_billingclient kelvado_commerce
  # the board: its seams and settings, then its components
  kelvado_level kelvado_board
  # presentation: the block animations, the undo log on top of the board
  kelvado_presentation kelvado_undo
  # what every screen builds on: small helpers, audio, motions, the page framework
  kelvado_shell_core kelvado_shell_audio kelvado_motion kelvado_shell_ui
  # progression and boosters
  kelvado_coins kelvado_skins kelvado_lives kelvado_boosters kelvado_booster_ui kelvado_account
  # the online overlays
  kelvado_cloud
  # the tutorials, over the board, the booster bar and the page framework
  kelvado_tutorials
  # the shell: settings, flow pages, start-up
  kelvado_shell_settings kelvado_shell_pages kelvado_shell_startup
  # the scenes: the composition root and what it builds
  kelvado_ui_kit kelvado_board_scene kelvado_scenes_boosters kelvado_scenes_commerce kelvado_scenes
  # development-host stand-ins (the sandbox store, the sign-in plugin) and the token codecs they mint with
  kelvado_devtokens kelvado_sandbox_store kelvado_desktop_signin
  # the programs' own libraries
  kelvado_app_core kelvado_levels_core server_core)

function(kelvado_check_layers)
  get_property(libraries GLOBAL PROPERTY KELVADO_LIBRARIES)
  set(errors "")
  foreach(library ${libraries})
    list(FIND KELVADO_LAYERS ${library} rank)
    if(rank EQUAL -1)
      string(APPEND errors "\n  ${library} is not in KELVADO_LAYERS (cmake/KelvadoLayers.cmake)")
      continue()
    endif()
    get_target_property(deps ${library} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep ${deps})
      list(FIND KELVADO_LAYERS ${dep} depRank)
      if(depRank GREATER_EQUAL rank)
        string(APPEND errors "\n  ${library} links ${dep}, which sits above it in KELVADO_LAYERS")
      endif()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "The library graph runs against its layers:${errors}")
  endif()
endfunction()

# Turvane's menus and play from the keyboard: new games from the menus,
# saving and loading through them, building, upgrading and selling towers
# with their spoken reports, and waves previewed, started and played out.

# Each new game saved into a slot of its own; the slot files are golden.
turvane_scenario(new_games FILES
  slot1>${here}/new_games.slot1 slot2>${here}/new_games.slot2
  slot3>${here}/new_games.slot3 slot4>${here}/new_games.slot4)

# A wave saved while it runs, and loaded back after a restart, where it goes on.
turvane_scenario(save_wave FILES slot3>${here}/save_wave.slot3)
turvane_scenario(load_wave PLACE ../save_wave.slot3>slot3)
# A game loaded right after start-up is resumed by Escape like a new one.
turvane_scenario(load_then_escape PLACE ../save_wave.slot3>slot3)
# A game won, saved and loaded again stays over: its end comes only once.
turvane_scenario(reload_after_victory
  PLACE last_wave_cleared.slot>slot3 settings.ini>settings.ini)

# The menus' first items and previous-menu items; the top-10 list offline.
turvane_scenario(menu_items ABSENT slot1)

# Waves previewed and started with no towers, ending in defeat.
turvane_scenario(no_towers_defeat)
# A double click buys the chosen upgrade and starts the previewed wave, as
# Enter does, though its first click has left those menus.
turvane_scenario(dblclick_wave_start)

# Towers built, upgraded and sold from the keyboard with their previews and
# reports, then a wave against them; the game modes' build rules.
turvane_scenario(build_towers)
turvane_scenario(build_rules)

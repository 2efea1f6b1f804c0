# Turvane's map explored on a fixture map of 12 by 12 tiles (placed as map 1,
# with a turning path from a 8 to the base at h 6): the control keys, the
# arrow keys with their border bumps, the map and detail reports, the mouse
# as a relative device, and the map written to output.txt.
set(explore_map explore_map.txt>map1.txt)

turvane_scenario(explore_control_keys PLACE ${explore_map})
turvane_scenario(explore_cursor PLACE ${explore_map})
turvane_scenario(explore_mouse PLACE ${explore_map})
turvane_scenario(explore_wave PLACE ${explore_map})

# output.txt with a tower standing, and after its sale.
turvane_scenario(explore_dump_tower PLACE ${explore_map}
  FILES output.txt>${here}/explore_dump_tower.output.txt)
turvane_scenario(explore_dump_sold PLACE ${explore_map}
  FILES output.txt>${here}/explore_dump_sold.output.txt)

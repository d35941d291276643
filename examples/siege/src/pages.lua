-- The pages of the sample, in order. Each is a module in pages/ that returns a table:
--
--   Title          what the page shows
--   Show(root)     builds it below the scene object `root`; it runs as a routine, so it may wait
--   Hide()         optional: undoes what destroying `root` does not
--
-- The tour goes on when Show has returned, and fails when it raises.
return {
    "castle",
    "yard",
    "boot",
    "state",
    "right_to_left",
    "downloads",
    "bundles",
    "game_server",
    "audio",
    "lake",
    "gpu_particles",
    "armies",
    "battle",
    "hero",
    "sparks",
    "widget_gallery",
    "ranking",
    "armoury",
    "chat",
    "racing",
    "pinball",
    "windows",
    "sea_hero",
    "blur_window",
    "drawing_pad",
    "video",
}

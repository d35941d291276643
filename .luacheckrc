std = "luajit"
max_line_length = 110
-- The bound classes and the framework's callbacks are globals that the checker cannot know.
ignore = {"11[123]/[A-Z_].*", "111/main", "11[23]/qel", "212/self"}

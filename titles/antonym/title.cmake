# The antonym title ("반대말 찾기"): its word bank, levels, texts, constants
# and Game, as the library larnivo_title_antonym.
larnivo_add_title(antonym)

# The proverb title ("속담 잇기"): its table of proverbs, levels, texts,
# constants and Game, as the library larnivo_title_proverb. The table is
# built into the library as text (proverbs_tsv.h).
larnivo_add_title(proverb)
larnivo_embed_text(larnivo_title_proverb titles/proverb/proverbs.tsv proverbs_tsv.h PROVERBS_TSV BLANK_COMMENTS DOWNLOADED_IN_BROWSER)

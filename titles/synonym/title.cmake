# The synonym title ("비슷한말 찾기"): its question tables, levels, texts,
# constants and Game, as the library larnivo_title_synonym. The two tables
# are built into the library as text (synonym_items_tsv.h,
# synonym_relations_tsv.h).
larnivo_add_title(synonym)
larnivo_embed_text(larnivo_title_synonym titles/synonym/items.tsv synonym_items_tsv.h SYNONYM_ITEMS_TSV BLANK_COMMENTS DOWNLOADED_IN_BROWSER)
larnivo_embed_text(larnivo_title_synonym titles/synonym/relations.tsv synonym_relations_tsv.h SYNONYM_RELATIONS_TSV BLANK_COMMENTS)

# The balloon and bubble game and animal fun, reached from the home screen through the game corner.
set(games_pop "\\.mp3\",\"loop\":false")
toyphone_e2e(game_corner_games STATUS 0 FILES balloons.png bubbles.png elephant.png lion.png events.jsonl
  EVENTS "\"screen\":\"Game::HomeScene\"" "\"screen\":\"Game::GameSelectionScene\""
         "\"screen\":\"Game::BlastGameScene\"" "sound/game/balloon_blast_[123]${games_pop}"
         "\"screen\":\"Game::GameSelectionScene\""
         "\"screen\":\"Game::BlastGameScene\"" "sound/game/bubble_blast_[123]${games_pop}"
         "\"screen\":\"Game::AnimalFunScene\"" "sound/game/elephant/[a-z_]*${games_pop}"
         "sound/game/elephant/down_swipe${games_pop}"
         "\"screen\":\"Game::AnimalFunScene\"" "sound/game/lion/left_swipe${games_pop}"
         "sound/game/lion/[a-z_]*${games_pop}"
         "\"screen\":\"Game::AnimalFunScene\"" "sound/game/fish/top_swipe${games_pop}"
         "\"screen\":\"Game::GameSelectionScene\"" "\"screen\":\"Game::HomeScene\""
  ARGS ${COMMON} --size 450x900 --script ${CMAKE_CURRENT_SOURCE_DIR}/game_corner_games.script
       --event-log {DIR}/events.jsonl)

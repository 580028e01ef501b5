"""Generator of the toy phone's assets (skeletons, textures, sounds, strings, fonts)."""

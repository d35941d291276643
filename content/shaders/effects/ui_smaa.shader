// Subpixel morphological anti-aliasing of one camera's finished picture: passes 0 to 2 find the edges, 3 to 5
// their blend weights, each in low, medium and high quality, and pass 6 blends.
@shader Hidden/UIPostProcessing/SubpixelMorphologicalAntialiasing
@include smaa

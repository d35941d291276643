-- Sprites of one atlas, sliced, tiled, filled and flipped; a texture; a clipping panel; inherited alpha.
local Section = { Title = "Sprites, textures and panels" }

local V = Vector3.New

local function sprite(parent, name, x, y, depth)
    local made = WidgetTools.AddSprite(parent, nil, name, depth or 1)
    assert(ResCache.SetUISprite(made, "gallery/widgets", name), "the gallery's atlas did not load")
    made:MakePixelPerfect()
    made.Transform.LocalPosition = V(x, y, 0)
    return made
end

local function sized(parent, name, kind, x, y, width, height, depth)
    local made = sprite(parent, name, x, y, depth)
    made.type = kind
    made:SetDimensions(width, height)
    return made
end

local function buildIcons(area)
    for i, name in ipairs({ "gem", "coin", "star", "shield" }) do
        sprite(area, name, -135 + (i - 1) * 90, 260)
    end
end

local function buildSlicedAndTiled(area)
    sized(area, "frame", SpriteType.Sliced, 0, 130, 380, 130, 0)
    sized(area, "button", SpriteType.Sliced, -90, 150, 160, 44)
    sized(area, "button", SpriteType.Sliced, 90, 150, 160, 44).flip = SpriteFlip.Vertically
    sized(area, "banner", SpriteType.Sliced, 0, 95, 340, 36)
    sized(area, "tile", SpriteType.Tiled, 0, 20, 380, 72)
end

local function buildFills(area)
    local fills = {
        { "ring", FillDirection.Radial360, 0.65 },
        { "coin", FillDirection.Radial180, 0.5 },
        { "gem", FillDirection.Radial90, 0.75 },
        { "star", FillDirection.Vertical, 0.6 },
    }
    for i, fill in ipairs(fills) do
        local made = sprite(area, fill[1], -140 + (i - 1) * 92, -70)
        made.type, made.fillDirection, made.fillAmount = SpriteType.Filled, fill[2], fill[3]
    end
    sized(area, "trough", SpriteType.Sliced, 0, -135, 360, 22)
    sized(area, "bar", SpriteType.Sliced, -54, -135, 252, 18, 2)
end

local function buildClipped(area)
    local panel = WidgetTools.AddPanel(area, 1)
    panel.Transform.LocalPosition = V(0, -200, 0)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, 360, 64)
    panel.clipSoftness = Vector2.New(40, 4)
    for i = 0, 7 do
        sprite(panel.SceneObject, i % 2 == 0 and "coin" or "gem", -250 + i * 70, 0)
    end
end

local function buildFaded(area)
    local faded = WidgetTools.AddPanel(area, 2)
    faded.Transform.LocalPosition = V(-100, -275, 0)
    faded.alpha = 0.4
    for i = 0, 2 do
        sprite(faded.SceneObject, "shield", -50 + i * 50, 0)
    end
    local texture = WidgetTools.AddTexture(area, ResCache.LoadTexture(area, "yard/heraldry/shields"), 3)
    texture.uvRect = Rect.New(0, 0, 0.5, 1)
    texture:MakePixelPerfect()
    texture.Transform.LocalPosition = V(110, -275, 0)
    texture:SetDimensions(144, 72)
end

function Section.Show(area)
    buildIcons(area)
    buildSlicedAndTiled(area)
    buildFills(area)
    buildClipped(area)
    buildFaded(area)
end

return Section

-- Buttons, toggles, a slider and a progress bar, a popup list, a scroll view of a grid, and tweens. The
-- section sets a few values as taps would, so that its picture shows the controls in use.
local Section = { Title = "Controls, scroll views and tweens" }

local V = Vector3.New

local function sprite(parent, name, x, y, depth, width, height)
    local made = WidgetTools.AddSprite(parent, nil, name, depth or 1)
    assert(ResCache.SetUISprite(made, "gallery/widgets", name), "the gallery's atlas did not load")
    made:MakePixelPerfect()
    if width then
        made.type = SpriteType.Sliced
        made:SetDimensions(width, height)
    end
    made.Transform.LocalPosition = V(x, y, 0)
    return made
end

local function label(parent, text, x, y, depth, size)
    local made = WidgetTools.AddLabel(parent, FontsManager.Instance:GetFont(), text, depth or 3)
    made.fontSize = size or 18
    made.overflowMethod = LabelOverflow.ResizeFreely
    made.Transform.LocalPosition = V(x, y, 0)
    return made
end

local function button(area, text, x, y)
    local look = sprite(area, "button", x, y, 1, 150, 44)
    look.SceneObject.Name = text
    look.SceneObject:AddComponent(WidgetCollider)
    local made = look.SceneObject:AddComponent(WidgetButton)
    local caption = label(look.SceneObject, text, 0, 0, 2, 20)
    caption.SceneObject.Name = "button_label"
    made:SetText(text)
    look.SceneObject:AddComponent(ButtonScale)
    return made
end

local function toggle(area, x, y, group)
    local box = sprite(area, "frame", x, y, 1, 44, 44)
    box.SceneObject:AddComponent(WidgetCollider)
    local made = box.SceneObject:AddComponent(WidgetToggle)
    made.group = group
    made.activeSprite = sprite(box.SceneObject, "star", 0, 0, 2)
    return made
end

local function buildButtons(area, status)
    local attack = button(area, "Attack", -95, 270)
    local clicks = 0
    attack.onClick:Add(function()
        clicks = clicks + 1
        status.text = ("Attacked %d times"):format(clicks)
    end)
    button(area, "Retreat", 95, 270).isEnabled = false
    local toggles = {}
    for i = 1, 3 do
        toggles[i] = toggle(area, -120 + (i - 1) * 60, 205, 1)
    end
    toggles[1].startsActive = true
    label(area, "One of three", 95, 205)
    return attack, toggles
end

local function buildValues(area)
    local track = sprite(area, "trough", 0, 140, 1, 340, 22)
    track.SceneObject:AddComponent(WidgetCollider)
    local slider = track.SceneObject:AddComponent(WidgetSlider)
    slider.backgroundWidget = track
    slider.foregroundWidget = sprite(area, "bar", -165, 140, 2, 330, 18)
    slider.foregroundWidget.pivot = WidgetPivot.Left
    slider.thumb = sprite(area, "gem", 0, 140, 3).Transform
    local volume = label(area, "", 0, 110, 3, 16)
    slider.onChange:Add(function()
        volume.text = ("Volume %d%%"):format(math.floor(slider.value * 100 + 0.5))
    end)

    local trough = sprite(area, "trough", 0, 70, 1, 340, 22)
    local bar = trough.SceneObject:AddComponent(WidgetProgressBar)
    bar.backgroundWidget = trough
    local fill = sprite(area, "bar", -165, 70, 2, 330, 18)
    fill.pivot = WidgetPivot.Left
    bar.foregroundWidget = fill
    return slider, bar
end

local function buildPopup(area)
    local box = sprite(area, "banner", 0, 20, 1, 240, 36)
    box.SceneObject:AddComponent(WidgetCollider)
    local popup = box.SceneObject:AddComponent(WidgetPopupList)
    popup.items = { "North gate", "South gate", "River tower" }
    popup.font = FontsManager.Instance:GetFont()
    popup.fontSize = 18
    popup.atlas = box.atlas
    popup.backgroundSprite, popup.highlightSprite = "white", "white"
    popup.textLabel = label(box.SceneObject, "", 0, 0, 2, 18)
    popup.value = popup.items[1]
    return popup
end

local function buildScrollGrid(area)
    local panel = WidgetTools.AddPanel(area, 2)
    panel.Transform.LocalPosition = V(0, -180, 0)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, 360, 150)
    panel.clipSoftness = Vector2.New(4, 12)
    local scroll = panel.SceneObject:AddComponent(WidgetScrollView)
    scroll.movement = WidgetScrollView.Movement.Vertical
    local content = WidgetTools.AddChild(panel.SceneObject, "grid")
    content.Transform.LocalPosition = V(-135, 45, 0)
    local grid = content:AddComponent(WidgetGrid)
    grid.maxPerLine, grid.cellWidth, grid.cellHeight = 4, 90, 80
    local icons = { "coin", "gem", "star", "shield" }
    for i = 1, 16 do
        local icon = sprite(content, icons[(i - 1) % 4 + 1], 0, 0, 1)
        icon.SceneObject:AddComponent(WidgetCollider)
        icon.SceneObject:AddComponent(WidgetDragScrollView)
    end
    grid:Reposition()
    return scroll
end

local function buildTweens(area)
    local star = sprite(area, "star", -150, -290, 2)
    local pulse = TweenScale.Begin(star.SceneObject, 0.6, V(1.4, 1.4, 1))
    pulse.style, pulse.method = TweenStyle.PingPong, Ease.EaseInOut
    local ring = sprite(area, "ring", 150, -290, 2)
    local spin = TweenRotation.Begin(ring.SceneObject, 2, V(0, 0, -360))
    spin.style = TweenStyle.Loop
    local shield = sprite(area, "shield", 0, -290, 2)
    TweenAlpha.Begin(shield.SceneObject, 1, 0.35).style = TweenStyle.PingPong
end

function Section.Show(area)
    local status = label(area, "Not attacked yet", 0, 240, 3, 16)
    status.Transform.LocalPosition = V(0, 305, 0)
    local attack, toggles = buildButtons(area, status)
    local slider, bar = buildValues(area)
    local popup = buildPopup(area)
    local scroll = buildScrollGrid(area)
    buildTweens(area)
    Routine.Yield()

    attack.onClick:Execute()
    attack.onClick:Execute()
    toggles[3].value = true
    slider.value = 0.65
    bar.value = 0.4
    scroll:SetDragAmount(0, 0.5, true)
    popup:Open()
    assert(popup.isOpen, "the popup list did not open")
    assert(toggles[3].value and not toggles[1].value, "the toggles of a group did not take turns")
end

return Section

-- A clipped list of trades: in each row sparks fly from the goods on the left to the coin on the right. The
-- sparks are scene particles that take their place in the interface's draw order between the row and its
-- icons, and a stencil keeps them inside the list, so the rows cut off at its edges cut their sparks off too.
local Interface = require("interface")
local gradient = require("gradients")

local Page = { Title = "Sparks between widgets inside a clipped list" }

local V = Vector3.New
local Width, Height, RowHeight = 560, 330, 110
local Goods = { "gem", "star", "shield", "gem", "star" }
local made

local function keep(asset)
    made[#made + 1] = asset
    return asset
end

local function sprite(parent, name, depth, width, height)
    local added = WidgetTools.AddSprite(parent, nil, name, depth)
    assert(ResCache.SetUISprite(added, "gallery/widgets", name), "the gallery's atlas did not load")
    added:SetDimensions(width, height)
    return added
end

--- The list's area, marked in the stencil as it is drawn: the sparks are drawn only where it lies.
local function stencilMask(parent)
    local white = keep(Texture2D.New(1, 1))
    white:SetPixel(0, 0, Color.New(1, 1, 1, 1))
    white:Apply()
    local mask = WidgetTools.AddTexture(parent, nil, 0)
    mask.mainTexture, mask.shader = white, Shader.Find("Custom/Sprite Stencil Clip")
    mask.color = Color.New(0.1, 0.09, 0.12, 1)
    mask:SetDimensions(Width, Height)
    mask.stencilRef, mask.stencilComp, mask.stencilOp = 1, 8, 2 -- always, and replace
    return mask
end

--- Sparks from `from` to `to`, in the row's pixels, with short trails.
local function sparks(row, from, to, hue)
    local object = WidgetTools.AddChild(row, "sparks")
    object:SetActive(false)
    object.Transform.LocalPosition = from
    local system = object:AddComponent(ParticleSystem)
    local renderer = object:AddComponent(ParticleSystemRenderer)
    local material = keep(Material.New(Shader.Find("Qel/Particle")))
    -- The trails take the first material too, and with it the stencil that the layer sets.
    renderer.SharedMaterial = material
    local distance = to.x - from.x
    system.main.scalingMode = ParticleSystemScalingMode.Hierarchy
    system.main.startLifetime = MinMaxCurve.Between(0.8, 1.1)
    system.main.startSpeed = MinMaxCurve.Between(distance * 0.85, distance * 1.15)
    system.main.startSize = MinMaxCurve.Between(7, 13)
    system.main.startColor = MinMaxGradient.Constant(hue)
    system.main.simulationSpeed = 1
    system.emission.rateOverTime = MinMaxCurve.Constant(26)
    system.shape.shapeType, system.shape.angle, system.shape.radius = ParticleSystemShapeType.Cone, 14, 6
    system.shape.rotation = V(0, 90, 0)
    system.noise.enabled, system.noise.frequency = true, 0.02
    system.noise.strength, system.noise.damping = MinMaxCurve.Constant(30), false
    system.colorOverLifetime.enabled = true
    system.colorOverLifetime.color = MinMaxGradient.Gradient(gradient({
        { 0, 1, 1, 1, 0 }, { 0.12, 1, 1, 1, 1 }, { 0.8, 1, 1, 1, 0.9 }, { 1, 1, 1, 1, 0 },
    }))
    system.trails.enabled, system.trails.minVertexDistance = true, 4
    system.trails.lifetime = MinMaxCurve.Constant(0.22)
    system.trails.widthOverTrail = MinMaxCurve.Curve(0.6, AnimationCurve.Linear(0, 1, 1, 0))
    local layer = object:AddComponent(ParticleLayer)
    layer.depth = 3
    layer.stencilRef, layer.stencilComp, layer.stencilOp = 1, 3, 0 -- equal, and keep
    object:SetActive(true)
    system:Simulate(1.2)
    system:Play()
    return system, layer
end

local function row(content, index)
    local object = WidgetTools.AddChild(content, "trade" .. index)
    object.Transform.LocalPosition = V(0, -(index - 1) * RowHeight, 0)
    local strip = sprite(object, "button", 2, Width - 20, RowHeight - 12)
    strip.type = SpriteType.Sliced
    strip.color = index % 2 == 0 and Color.New(0.55, 0.62, 0.8, 1) or Color.New(0.7, 0.6, 0.5, 1)
    sprite(object, Goods[index], 4, 64, 64).Transform.LocalPosition = V(-Width / 2 + 70, 0, 0)
    sprite(object, "coin", 4, 64, 64).Transform.LocalPosition = V(Width / 2 - 70, 0, 0)
    local hue = index % 2 == 0 and Color.New(0.5, 0.8, 1, 1) or Color.New(1, 0.75, 0.3, 1)
    return sparks(object, V(-Width / 2 + 100, 0, 0), V(Width / 2 - 100, 0, 0), hue)
end

function Page.Show(pageRoot)
    made = {}
    local ui = Interface.Open(pageRoot, Color.New(0.16, 0.13, 0.2, 1))
    local frame = sprite(ui.SceneObject, "frame", 0, Width + 40, Height + 40)
    frame.type = SpriteType.Sliced
    stencilMask(frame.SceneObject)

    local panel = WidgetTools.AddPanel(frame.SceneObject, 1)
    panel.clipping = PanelClipping.SoftClip
    panel.baseClipRegion = Vector4.New(0, 0, Width, Height)
    panel.clipSoftness = Vector2.New(0, 4)
    local scroll = panel.SceneObject:AddComponent(WidgetScrollView)
    scroll.movement = WidgetScrollView.Movement.Vertical
    local content = WidgetTools.AddChild(panel.SceneObject, "trades")
    -- Scrolled so that the first row is cut by the top edge and the fourth by the bottom one.
    content.Transform.LocalPosition = V(0, Height / 2 + 10, 0)
    local systems = {}
    for index = 1, #Goods do
        systems[index] = row(content, index)
    end
    Routine.WaitSeconds(1)
    local alive = 0
    for _, system in ipairs(systems) do
        alive = alive + system.particleCount
    end
    print(("  %d rows of sparks, %d sparks in flight"):format(#systems, alive))
end

function Page.Hide()
    for _, asset in ipairs(made) do
        Object.Destroy(asset)
    end
end

return Page

-- A window over the blurred game: the interface's camera captures the game once, blurred, switches the
-- scene's camera off and shows the still picture under a window, until the window closes. The key B opens and
-- closes it; the key C takes a new blurred capture into the small picture at the window's side.
local Interface = require("interface")
local Page = { Title = "A window over the blurred game (B opens and closes it, C captures)" }

local V = Vector3.New
local root, made, scene, ui, gather, glance, backdrop, window, onUpdate, turning

local function keep(asset)
    made[#made + 1] = asset
    return asset
end

local function paint(r, g, b)
    local material = keep(Material.New(Shader.Find("Qel/Lit")))
    material.Color = Color.New(r, g, b, 1)
    return material
end

local function place(shape, material, position, size)
    local object = SceneObject.CreatePrimitive(PrimitiveType[shape])
    object:GetComponent(MeshRenderer).SharedMaterial = material
    object.Transform:SetParent(root.Transform)
    object.Transform.LocalPosition, object.Transform.LocalScale = position, size
    return object
end

--- A field with tents and banners, under a moving light so that the capture visibly stands still.
local function buildField()
    local sun = SceneObject.New("sun")
    sun.Transform:SetParent(root.Transform)
    local light = sun:AddComponent(Light)
    light.Type, light.Color = LightType.Directional, Color.New(1, 0.92, 0.8, 1)
    sun.Transform.EulerAngles = V(45, -30, 0)
    RenderSettings.Skybox = keep(Material.New(Shader.Find("Qel/Skybox")))
    place("Plane", paint(0.45, 0.58, 0.32), V(0, 0, 10), V(6, 1, 6))
    for i = 0, 11 do
        local x, z = (i % 4) * 6 - 9, math.floor(i / 4) * 7 + 4
        place("Cube", paint(0.85, 0.8 - (i % 3) * 0.2, 0.6), V(x, 1, z), V(3, 2, 3))
        place("Cube", paint(0.7 - (i % 2) * 0.5, 0.15, 0.2 + (i % 2) * 0.5), V(x + 1, 3.5, z), V(0.1, 3, 1.2))
    end
    scene = QelUtils.CreateCamera("field camera", "MainCamera"):GetComponent(Camera)
    scene.Transform:SetParent(root.Transform)
    scene.Transform.Position = V(0, 9, -10)
    scene.Transform:LookAt(V(0, 0, 12))
    scene.Depth = -1
    return sun
end

local function buildWindow()
    local camera
    ui, camera = Interface.Open(root, Color.New(0, 0, 0, 1))
    camera.ClearFlags = ClearFlags.Depth
    gather = camera.SceneObject:AddComponent(RenderResultGather)
    gather.Enabled = false
    gather.Cameras = { scene }
    glance = camera.SceneObject:AddComponent(BlurResultGather)
    glance.DownSampleNum, glance.BlurIterations = 3, 3

    backdrop = WidgetTools.AddTexture(ui.SceneObject, nil, 0)
    backdrop:SetDimensions(Screen.Width * ui.pixelSizeAdjustment, Screen.Height * ui.pixelSizeAdjustment)
    backdrop.SceneObject:SetActive(false)
    window = WidgetTools.AddChild(ui.SceneObject, "window")
    window:SetActive(false)
    local pane = WidgetTools.AddTexture(window, Texture2D.White, 1)
    pane:SetDimensions(520, 300)
    pane.color = Color.New(0.95, 0.9, 0.78, 0.92)
    local title = WidgetTools.AddLabel(window, FontsManager.Instance:GetFont(), "", 2)
    title.overflowMethod = LabelOverflow.ResizeFreely
    title.fontSize, title.color = 34, Color.New(0.3, 0.15, 0.05, 1)
    title.text = "The camp rests"
    title.Transform.LocalPosition = V(0, 100, 0)
    local text = WidgetTools.AddLabel(window, FontsManager.Instance:GetFont(), "", 2)
    text.overflowMethod, text.width = LabelOverflow.ResizeHeight, 440
    text.color = Color.New(0.2, 0.12, 0.06, 1)
    text.text = "Behind this window the field stands still and blurred, and costs nothing to draw."
    local side = WidgetTools.AddTexture(window, nil, 2)
    side:SetDimensions(160, 90)
    side.Transform.LocalPosition = V(0, -95, 0)
    side.mainTexture = glance:GetTexture()
end

local function open(on)
    if on then
        -- The capture comes first, without the window in it; the window follows in the next frame.
        gather.Enabled = true
        Routine.Yield()
        Routine.Yield()
        backdrop.mainTexture = gather:GetTexture()
    end
    backdrop.SceneObject:SetActive(on)
    window:SetActive(on)
    if not on then
        gather.Enabled = false
    end
    print(on and "  The window opens over the still, blurred field."
        or "  The window closes; the field moves again.")
end

function Page.Show(pageRoot)
    root, made = pageRoot, {}
    local sun = buildField()
    buildWindow()
    turning = true
    Routine.Start(function()
        while turning do
            sun.Transform.EulerAngles = V(45, -30 + Time.Now * 40, 0)
            Routine.Yield()
        end
    end)
    function onUpdate()
        if Input.WasKeyPressed(KeyCode.B) then
            Routine.Start(open, not window.IsActiveSelf)
        elseif Input.WasKeyPressed(KeyCode.C) then
            glance:SetBlurEnable(true)
        end
    end
    UpdateBeat:Add(onUpdate)
    -- A glance at the live field first, for the window's side.
    glance:SetBlurEnable(true)
    Routine.Yield()
    Routine.Yield()
    open(true)
    Routine.WaitSeconds(0.5)
    open(false)
    Routine.Yield()
    open(true)
    Routine.Yield()
end

function Page.Hide()
    turning = false
    UpdateBeat:Remove(onUpdate)
    if gather then
        gather.Enabled = false
    end
    for _, asset in ipairs(made) do
        Object.Destroy(asset)
    end
end

return Page

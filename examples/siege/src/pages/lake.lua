-- A lake that mirrors the keeps around it, soldiers with cast shadows, distant keeps that lose detail, and
-- the four quality tiers of the environment. Each tier is a packaged switcher, which applies its tier when it
-- starts; the keys 1 to 4 put on the one of that tier in place of the last.
local Page = { Title = "A lake among distant keeps (keys 1 to 4 choose the tier)" }

local Scenery = require("scenery")

local V = Vector3.New
local Tiers = { "TOP", "HIGH", "MID", "LOW" }
local scene, camera, tiers, onUpdate, before

--- Keeps whose roofs lose sides with distance: four levels of 48, 16, 8 and 4 sides.
local function buildKeeps(stone, roof)
    local manager = scene:Node("detail")
    manager:SetActive(false)
    local lod = manager:AddComponent(UniversalLodMeshManager)
    lod.key, lod.camera, lod.useActive, lod.maxTriangles = "keeps", camera, true, 600
    -- The bands measure metres times the field of view; these suit a view across a lake.
    lod.dfxRanges = { 3000, 2000, 1200, 700, 1800, 2600 }
    manager:SetActive(true)
    local levels = { scene:Spire(48), scene:Spire(16), scene:Spire(8), scene:Spire(4) }

    local holder = scene:Node("keeps")
    holder:SetActive(false)
    local item = holder:AddComponent(UniversalLodMeshItem)
    item.key = "keeps"
    local lists = {}
    local places = { V(-30, 0, 40), V(8, 0, 70), V(45, 0, 120), V(-70, 0, 160), V(20, 0, 26), V(-14, 0, 22) }
    for i, at in ipairs(places) do
        local size = 4 + i % 3
        scene:Place("Cube", stone, at + V(0, size / 2, 0), V(size, size, size), holder)
        local roofSize = V(size * 1.3, size * 1.2, size * 1.3)
        local top = scene:Place(levels[1], roof, at + V(0, size, 0), roofSize, holder)
        local filter = top:GetComponent(MeshFilter)
        local list = UniversalLodMeshItem.LodList.New()
        list.targetRenderer, list.targetMeshFilter = top:GetComponent(MeshRenderer), filter
        local infos = {}
        for level, mesh in ipairs(levels) do
            local info = UniversalLodMeshItem.LodMeshInfo.New()
            info.lodMesh, info.triangleNum = mesh, #mesh.Triangles / 3
            infos[level] = info
        end
        list.lodMeshInfos = infos
        lists[#lists + 1] = list
    end
    item.lodLists = lists
    holder:SetActive(true)
    return lod, lists
end

--- Soldiers on the shore, whose shadows a projector casts on the ground.
local function buildSoldiers(coat)
    for i = 0, 7 do
        local soldier = scene:Place("Capsule", coat, V(-4 + i * 1.2, 1, 6 + (i % 2) * 1.5), V(0.6, 1, 0.6))
        soldier.Tag, soldier.Layer = "ShadowProjector", 3
    end
    local sun = scene:Node("shadow sun", V(0, 20, 0))
    sun:SetActive(false)
    local eye = sun:AddComponent(Camera)
    eye.Orthographic, eye.OrthographicSize, eye.FarClip, eye.CullingMask = true, 10, 60, 8
    sun:AddComponent("ShadowCameraCtrl")
    sun.Transform.EulerAngles = V(60, 20, 0)
    sun.Transform.Position = V(-6, 14, -8)
    sun:SetActive(true)
    SceneUtils.SetGlobalShadowColor(30, 40, 60, 170)
end

local function buildLand()
    local grass, stone = scene:Paint("Qel/Lit", 0.42, 0.56, 0.3), scene:Paint("Qel/Lit", 0.78, 0.74, 0.68)
    local roof, coat = scene:Paint("Qel/Lit", 0.66, 0.24, 0.18), scene:Paint("Qel/Lit", 0.2, 0.3, 0.75)
    local ground = scene:Place("Plane", grass, V(0, 0, 0), V(60, 1, 60))
    ground.Tag = "ShadowReciver"
    ground:AddComponent("ShadowReceiver")
    -- Copies of the receivers' meshes by number, which a receiver in a static batch would take.
    local meshes = scene:Node("receiver meshes")
    meshes:SetActive(false)
    local copy = scene:Node("1", nil, meshes):AddComponent(MeshFilter)
    copy.SharedMesh = ground:GetComponent(MeshFilter).SharedMesh
    meshes:AddComponent("ProjectorStaticMeshHolder")
    meshes:SetActive(true)
    local water = scene:Keep(Material.New(Shader.Find("Qel/Water")))
    water:SetColor("_Color", Color.New(0.12, 0.3, 0.42, 1))
    water:SetFloat("_Reflectivity", 0.75)
    local lake = scene:Place("Plane", water, V(0, 0.05, 30), V(9, 1, 3))
    buildSoldiers(coat)
    return stone, roof, lake
end

local function buildView()
    local sun = scene:Node("sun"):AddComponent(Light)
    sun.Type, sun.Shadows, sun.Color = LightType.Directional, LightShadows.Soft, Color.New(1, 0.9, 0.75, 1)
    sun.Transform.EulerAngles = V(35, -30, 0)
    local haze = Color.New(0.78, 0.82, 0.88, 1)
    RenderSettings.Skybox = scene:Keep(Material.New(Shader.Find("Qel/Skybox")))
    RenderSettings.Skybox:SetColor("_HorizonColor", haze)
    RenderSettings.Skybox:SetColor("_GroundColor", haze)
    RenderSettings.FogMode, RenderSettings.FogColor = FogMode.Linear, haze
    RenderSettings.FogStartDistance, RenderSettings.FogEndDistance = 40, 220
    camera = scene:Node("camera", V(0, 7, -8)):AddComponent(Camera)
    camera.Transform:LookAt(V(0, 2, 40))
    camera.FieldOfView = camera.Aspect > 1 and 48 or 70
end

--- A beam from the nearest keep's window, over the water.
local function buildBeam()
    local lamp = scene:Node("lamp", V(-14, 4, 21))
    lamp.Transform.EulerAngles = V(70, 30, 0)
    QelUtils.AddLightBeamToObj(lamp)
    QelUtils.SetLightBeamData(lamp, Color.New(1, 0.85, 0.5, 0.6), 30, 9)
end

--- Tells what the tier left the renderer with, once its switcher has started.
local function report(tier)
    Routine.Yield()
    Routine.Yield()
    print(("  tier %s: render scale %.1f, fog %s, shader detail %d"):format(
        tier, RenderPipeline.Active.RenderScale, tostring(RenderSettings.Fog), Shader.GlobalMaxDetail))
end

local function choose(tier)
    if tiers then
        Object.Destroy(tiers)
    end
    tiers = ResCache.AddSceneObject(scene.root, "lake/tier_" .. tier:lower())
    return Routine.Start(report, tier)
end

function Page.Show(pageRoot)
    scene = Scenery.New(pageRoot)
    local pipeline = RenderPipeline.Active
    before = { lights = pipeline.MaxAdditionalLights, detail = Shader.GlobalMaxDetail }
    buildView()
    local stone, roof, lake = buildLand()
    local lod, lists = buildKeeps(stone, roof)
    buildBeam()
    local mirror = scene:Node("mirror"):AddComponent(WaterReflectionConfigurator)
    mirror:AddCameraPlane(camera, lake, 0)

    Routine.Yield()
    lod:Refresh()
    Routine.Yield()
    local levels = {}
    for i, list in ipairs(lists) do
        levels[i] = list.currLevel
    end
    print("  detail levels of the keeps: " .. table.concat(levels, ", "))

    function onUpdate()
        for number, tier in ipairs(Tiers) do
            if Input.WasKeyPressed(KeyCode["Digit" .. number]) then
                choose(tier)
            end
        end
    end
    UpdateBeat:Add(onUpdate)
    for i = #Tiers, 1, -1 do
        Routine.Yield(choose(Tiers[i]))
    end
end

-- The tiers write global state, which nothing else undoes: this puts back what the page found.
function Page.Hide()
    UpdateBeat:Remove(onUpdate)
    tiers = nil
    Shader.DisableKeyword("GAMMA_CORRECTION_CONTEXT_ON")
    Shader.DisableKeyword("_NO_POINT_LIGHT")
    Shader.DisableKeyword("_ENVIRONMENTREFLECTIONS_OFF")
    Shader.Globals:SetFloat("_MaxAdditionalLightsCount", before.lights)
    RenderSettings.Fog = false
    Shader.GlobalMaxDetail = before.detail
    GraphicsManager.SetMaxAdditionalLightsCount(before.lights)
    GraphicsManager.SetRenderScale(1)
    GraphicsManager.SetTAAEnable(false)
    scene:Clear()
end

return Page

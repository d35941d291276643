-- Assets from bundles: a glTF model, textures, materials, a cubemap, a sprite atlas and a colour grading.
local await = require("await")

local Page = { Title = "A catapult in the yard" }

local V = Vector3.New
local Shields = { "cross", "tower", "chevron", "sun" }
local root, made

local function place(object, position, scale)
    ResCache.AddChild(root, object)
    object.Transform.LocalPosition, object.Transform.LocalScale = position, scale or V(1, 1, 1)
    return object
end

local function shape(primitive, position, scale)
    return place(SceneObject.CreatePrimitive(primitive), position, scale):GetComponent(MeshRenderer)
end

local function buildWall()
    local stone = QelUtils.CreateMaterialWithShader("Qel/Lit")
    made[#made + 1] = stone
    stone.MainTexture = ResCache.LoadTexture(root, "yard/ground/wall")
    for x = -15, 15, 2 do
        for y = 0, 2, 2 do
            shape(PrimitiveType.Cube, V(x, y + 0.5, 5), V(2, 2, 2)).SharedMaterial = stone
        end
        shape(PrimitiveType.Cube, V(x, 3.9, 4.3), V(1.1, 0.8, 0.6)).SharedMaterial = stone
    end
    for i = 0, 7 do
        local shield = place(SceneObject.New("shield"), V(i * 2 - 5, 2.5, 3.95)):AddComponent(SpriteRenderer)
        assert(ResCache.SetSprite(shield, "yard/heraldry/arms", Shields[i % #Shields + 1]))
    end
end

local function buildView()
    local sun = place(SceneObject.New("sun"), V(0, 0, 0)):AddComponent(Light)
    sun.Type, sun.Shadows, sun.Color = LightType.Directional, LightShadows.Soft, Color.New(0.7, 0.64, 0.52, 1)
    sun.Transform.EulerAngles = V(42, -35, 0)
    RenderSettings.Skybox = ResCache.LoadInstanceMaterial(root, "yard/ground/daylight")
    made[#made + 1] = RenderSettings.Skybox
    await(function(done)
        ResCache.SetCubemapAsync(root, "yard/ground/sky", done)
    end)
    root:AddComponent(Volume)
    ResCache.AddPostProcessing(root, "yard/ground/grading")

    local camera = place(SceneObject.New("camera"), V(-2.5, 3.2, -8)):AddComponent(Camera)
    camera.Transform:LookAt(V(0.3, 1.7, 0))
    camera.FieldOfView = camera.Aspect > 1 and 36 or 70
    camera:EnablePostProcessing(true)
    camera:SetAntialiasing(2, AntialiasingQuality.High)
    GraphicsManager.SetShadowDistance(25)
    return camera
end

function Page.Show(pageRoot)
    root, made = pageRoot, {}
    ResCache.SetMaterial(shape(PrimitiveType.Plane, V(0, 0, 0), V(3.2, 1, 3.2)), "yard/ground/paving")
    buildWall()
    local camera = buildView()

    local _, catapult = await(function(done)
        ResCache.AddSceneObjectAsync(root, "yard/siege/catapult", done)
    end)
    catapult.Transform.EulerAngles = V(0, 125, 0)
    for _, mesh in ipairs(ResCache.LoadMeshes(root, "yard/siege/catapult")) do
        print(("  the catapult's %s: %d vertices"):format(mesh.Name, mesh.VertexCount))
    end

    local area = Rect.New(0, 0, Screen.Width, Screen.Height)
    CaptureUtils.CaptureJPG(area, { camera }, 24, "pictures/yard.jpg", function(md5, bytes)
        print(("  pictures/yard.jpg: %d bytes, MD5 %s"):format(#bytes, md5))
    end)
end

function Page.Hide()
    RenderSettings.ReflectionMode = ReflectionMode.Skybox
    for _, asset in ipairs(made) do
        Object.Destroy(asset)
    end
end

return Page

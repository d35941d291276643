-- A hero who paces before two torches. His cape is a chain of spring bones that swings as he turns and
-- stays off his back; one torch burns with particles and swaying sparks that leave trails, all run as one by
-- a controller that a gust speeds up, the other is a sprite animation whose frame events reach Lua.
local gradient = require("gradients")

local Page = { Title = "A hero with a swinging cape, particle fire and a sprite flame" }

local V = Vector3.New
local root, made

local function keep(asset)
    made[#made + 1] = asset
    return asset
end

local function node(name, parent, position)
    local object = SceneObject.New(name)
    object.Transform:SetParent((parent or root).Transform, false)
    object.Transform.LocalPosition = position or V(0, 0, 0)
    return object
end

local function paint(r, g, b)
    local material = keep(Material.New(Shader.Find("Qel/Lit")))
    material.Color = Color.New(r, g, b, 1)
    return material
end

local function block(kind, parent, position, scale, material)
    local object = SceneObject.CreatePrimitive(kind)
    object.Transform:SetParent(parent.Transform, false)
    object.Transform.LocalPosition, object.Transform.LocalScale = position, scale
    object:GetComponent(MeshRenderer).SharedMaterial = material
    return object
end

--- A cape of five cloth strips from the shoulders down, each hanging from a spring bone of its own. The
--- bones, the collider that keeps them off his back and their manager are a packaged object; the page only
--- hangs the cloth on them.
local function cape(hero)
    local shoulders = ResCache.AddSceneObject(hero, "units/hero/cape")
    shoulders.Transform.LocalPosition = V(0, 1.72, 0.3)
    local cloth, length = paint(0.62, 0.08, 0.1), 0.34
    local bone = shoulders.Transform
    for i = 1, 5 do
        bone = bone:Find("cape" .. i)
        local width = 0.9 + i * 0.06
        local size = V(width, length + 0.02, 0.04)
        block(PrimitiveType.Cube, bone.SceneObject, V(0, -length / 2, 0), size, cloth)
    end
    return shoulders:GetComponent(SpringManager)
end

--- He paces to and fro along x from his own Lua table, through the life-cycle events of his object, and
--- turns his back to the camera as he turns about.
local function hero()
    local object = node("hero", root, V(0, 0, 0))
    object:SetActive(false)
    local steel, skin = paint(0.55, 0.58, 0.66), paint(0.93, 0.76, 0.6)
    block(PrimitiveType.Cube, object, V(0, 1.25, 0), V(0.7, 1.0, 0.42), steel)
    block(PrimitiveType.Sphere, object, V(0, 2.0, 0), V(0.42, 0.42, 0.42), skin)
    block(PrimitiveType.Cube, object, V(-0.2, 0.4, 0), V(0.22, 0.8, 0.26), steel)
    block(PrimitiveType.Cube, object, V(0.2, 0.4, 0), V(0.22, 0.8, 0.26), steel)
    local manager = cape(object)
    local walker = { time = 0, steps = 0 }
    function walker:start()
        self.transform = object.Transform
    end
    function walker:update()
        self.time = self.time + Time.DeltaTime
        local x, speed = math.sin(self.time * 1.1) * 1.3, math.cos(self.time * 1.1)
        local heading = 90 * math.max(-1, math.min(1, speed * 2.5))
        self.transform.Position = V(x, 0, 0)
        self.transform.EulerAngles = V(0, heading, 0)
        self.steps = self.steps + 1
    end
    object:AddComponent(LuaBehaviourEvent).luaTable = walker
    object:SetActive(true)
    return manager, walker
end

local function particleMaterial(texture)
    local material = keep(Material.New(Shader.Find("Qel/Particle")))
    material.MainTexture = texture
    return material
end

--- Flames rise in a narrow cone and turn from yellow to red as they shrink; sparks fly off with trails.
local function fireTorch(position)
    local pole = block(PrimitiveType.Cylinder, root, position + V(0, 0.6, 0), V(0.12, 0.6, 0.12),
        paint(0.3, 0.2, 0.12))
    local fire = node("fire", root, position + V(0, 1.25, 0))
    fire:SetActive(false)
    local flames = fire:AddComponent(ParticleSystem)
    fire:AddComponent(ParticleSystemRenderer).SharedMaterial = particleMaterial()
    flames.main.startLifetime = MinMaxCurve.Between(0.5, 0.9)
    flames.main.startSpeed = MinMaxCurve.Between(0.6, 1.2)
    flames.main.startSize = MinMaxCurve.Between(0.3, 0.5)
    flames.main.simulationSpace = ParticleSystemSimulationSpace.World
    flames.emission.rateOverTime = MinMaxCurve.Constant(55)
    flames.shape.shapeType, flames.shape.radius, flames.shape.angle = ParticleSystemShapeType.Cone, 0.1, 15
    flames.shape.rotation = V(-90, 0, 0)
    flames.colorOverLifetime.enabled = true
    flames.colorOverLifetime.color = MinMaxGradient.Gradient(gradient({
        { 0, 1, 0.85, 0.4, 0.7 }, { 0.45, 1, 0.45, 0.1, 0.6 }, { 1, 0.6, 0.1, 0.05, 0 },
    }))
    flames.sizeOverLifetime.enabled = true
    flames.sizeOverLifetime.size = MinMaxCurve.Curve(1, AnimationCurve.Linear(0, 1, 1, 0.25))
    flames.noise.enabled, flames.noise.strength, flames.noise.frequency = true, MinMaxCurve.Constant(0.3), 1.5

    local sparks = node("sparks", fire)
    local flying = sparks:AddComponent(ParticleSystem)
    local trailMaterial = particleMaterial()
    trailMaterial:SetFloat("_Softness", 0.6)
    local renderer = sparks:AddComponent(ParticleSystemRenderer)
    renderer.SharedMaterial, renderer.trailMaterial = particleMaterial(), trailMaterial
    flying.main.startLifetime = MinMaxCurve.Between(0.8, 1.4)
    flying.main.startSpeed = MinMaxCurve.Between(1.5, 2.6)
    flying.main.startSize = MinMaxCurve.Constant(0.06)
    flying.main.startColor = MinMaxGradient.Constant(Color.New(1, 0.75, 0.3, 1))
    flying.main.gravityModifier = MinMaxCurve.Constant(0.25)
    flying.main.simulationSpace = ParticleSystemSimulationSpace.World
    flying.emission.rateOverTime = MinMaxCurve.Constant(9)
    flying.shape.shapeType, flying.shape.angle, flying.shape.radius = ParticleSystemShapeType.Cone, 35, 0.05
    flying.shape.rotation = V(-90, 0, 0)
    flying.trails.enabled, flying.trails.minVertexDistance = true, 0.05
    flying.trails.lifetime = MinMaxCurve.Constant(0.25)
    flying.trails.widthOverTrail = MinMaxCurve.Curve(1, AnimationCurve.Linear(0, 1, 1, 0))
    flying.trails.sizeAffectsWidth = true

    -- The sparks sway in the wind; a controller runs the sway and both systems as one torch.
    local sway = keep(AnimationClip.New())
    sway.Name, sway.wrapMode = "sway", WrapMode.PingPong
    sway:SetCurve("", "localEulerAngles.z", AnimationCurve.Linear(0, -14, 0.9, 14))
    local swaying = sparks:AddComponent(Animation)
    swaying:AddClip(sway, "sway")
    swaying.clip = sway
    -- Short gusts lean them further, added on top of whatever angle the sway has reached.
    local gust = keep(AnimationClip.New())
    gust.Name, gust.wrapMode = "gust", WrapMode.PingPong
    gust:SetCurve("", "localEulerAngles.z", AnimationCurve.Linear(0, 0, 0.35, 9))
    swaying:AddClip(gust, "gust")
    local gusting = swaying:GetState("gust")
    gusting.blendMode, gusting.layer = AnimationBlendMode.Additive, 1
    swaying:Blend("gust", 0.7, 0)
    local torch = fire:AddComponent(ParticleController)
    torch.particles, torch.animations = { flames, flying }, { swaying }
    fire:SetActive(true)
    return pole, flames, flying, torch
end

--- A flame drawn frame by frame from a strip of six, which calls Lua on its first and fourth frames.
local function spriteTorch(position)
    block(PrimitiveType.Cylinder, root, position + V(0, 0.6, 0), V(0.12, 0.6, 0.12), paint(0.3, 0.2, 0.12))
    local object = node("sprite flame", root, position + V(0, 1.62, 0))
    object.Transform.LocalScale = V(0.6, 0.6, 0.6)
    object:SetActive(false)
    local flame = object:AddComponent(Sprite2DAnimation)
    flame.atlas, flame.frame = "effects/torch", 12
    flame.sprites = { "flame0", "flame1", "flame2", "flame3", "flame4", "flame5" }
    flame.frameEvents = { { frame = 0, name = "flare" }, { frame = 3, name = "crackle" } }
    local heard = { flare = 0, crackle = 0 }
    local events = object:AddComponent(LuaAnimationEvent)
    events.callback = function(name)
        heard[name] = heard[name] + 1
    end
    local animator = object:AddComponent(Sprite2DAnimator)
    animator.spRenderer = object:AddComponent(SpriteRenderer)
    animator.animations, animator.luaAnimeEvent = { flame }, events
    object:SetActive(true)
    return heard
end

function Page.Show(pageRoot)
    root, made = pageRoot, {}
    local camera = node("camera", root, V(-3.6, 2.6, -6.2)):AddComponent(Camera)
    camera.Transform:LookAt(V(0.3, 1.3, 0.8))
    camera.FieldOfView = camera.Aspect > 1 and 40 or 64
    camera.ClearFlags, camera.BackgroundColor = ClearFlags.SolidColor, Color.New(0.06, 0.06, 0.12, 1)
    local moon = node("moon"):AddComponent(Light)
    moon.Type, moon.Color, moon.Intensity = LightType.Directional, Color.New(0.75, 0.8, 1, 1), 0.9
    moon.Transform.EulerAngles = V(40, 30, 0)
    local ground = block(PrimitiveType.Plane, root, V(0, 0, 1), V(1.2, 1, 0.8), paint(0.2, 0.22, 0.2))
    ground.Name = "ground"

    local manager, walker = hero()
    local _, flames, flying, torch = fireTorch(V(2.6, 0, 1.4))
    local heard = spriteTorch(V(-2.6, 0, 1.4))
    Routine.WaitSeconds(1.3)
    torch:UpdateSpeed(1.8) -- a gust fans the fire
    Routine.WaitSeconds(1.3)
    local swaying = torch.animations[1]
    print(("  a gust: the torch burns and sways at %g, its sway %s, with gusts %s on top"):format(
        flames.main.simulationSpeed, swaying:IsPlaying("sway") and "playing" or "stopped",
        swaying:IsPlaying("gust") and "added" or "missing"))
    print(("  %d spring bones; %d flames and %d sparks"):format(#manager.springBones, flames.particleCount,
        flying.particleCount))
    print(("  the sprite flame flared %d times and crackled %d times"):format(heard.flare, heard.crackle))
    print(("  the hero took %d steps"):format(walker.steps))
end

function Page.Hide()
    for _, asset in ipairs(made) do
        Object.Destroy(asset)
    end
end

return Page

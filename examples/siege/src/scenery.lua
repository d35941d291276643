-- What the 3D pages build their scenes from: objects under the page's root, primitives, simple meshes, and
-- the assets they make, which `Clear` destroys when the page is hidden.
local Scenery = {}
Scenery.__index = Scenery

local V = Vector3.New

function Scenery.New(root)
    return setmetatable({ root = root, made = {} }, Scenery)
end

--- Keeps an asset that the page made, for `Clear`.
function Scenery:Keep(asset)
    self.made[#self.made + 1] = asset
    return asset
end

function Scenery:Paint(shader, r, g, b, texture)
    local material = self:Keep(Material.New(Shader.Find(shader)))
    material.Color, material.MainTexture = Color.New(r, g, b, 1), texture
    return material
end

function Scenery:Node(name, position, parent)
    local object = SceneObject.New(name)
    object.Transform:SetParent((parent or self.root).Transform)
    object.Transform.LocalPosition = position or V(0, 0, 0)
    return object
end

--- `shape` is a mesh or the name of a primitive.
function Scenery:Place(shape, material, position, size, parent)
    local isName = type(shape) == "string"
    local object = SceneObject.CreatePrimitive(PrimitiveType[isName and shape or "Cube"])
    if not isName then
        object:GetComponent(MeshFilter).SharedMesh = shape
    end
    object:GetComponent(MeshRenderer).SharedMaterial = material
    object.Transform:SetParent((parent or self.root).Transform)
    object.Transform.LocalPosition, object.Transform.LocalScale = position, size
    return object
end

--- A spire of `sides` flat sides, one unit wide and high, standing on its origin. `turn` turns it by that
--- fraction of a side; `closed` gives it a floor.
function Scenery:Spire(sides, turn, closed)
    local vertices, triangles = {}, {}
    local function rim(side)
        local angle = (side + (turn or 0)) / sides * 2 * math.pi
        return V(math.cos(angle) / 2, 0, math.sin(angle) / 2)
    end
    for side = 0, sides - 1 do
        local left, right = rim(side), rim(side + 1)
        local corners = { left, V(0, 1, 0), right }
        if closed then
            corners[4], corners[5], corners[6] = left, right, V(0, 0, 0)
        end
        for _, corner in ipairs(corners) do
            triangles[#triangles + 1] = #vertices
            vertices[#vertices + 1] = corner
        end
    end
    local mesh = self:Keep(Mesh.New())
    mesh.Vertices = vertices
    mesh.Triangles = triangles
    mesh:RecalculateNormals()
    return mesh
end

function Scenery:Clear()
    for _, asset in ipairs(self.made) do
        Object.Destroy(asset)
    end
    self.made = {}
end

return Scenery

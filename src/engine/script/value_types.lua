-- Constructors and arithmetic of the value types. A value is a plain table with its class as metatable.
local setmetatable, sqrt, type = setmetatable, math.sqrt, type

-- Every operation is written once, for the field `$`, and compiled for each class with all its fields.
local componentwise = [[
local Class, setmetatable, type = ...
local function new(<$>) return setmetatable({ <$ = $> }, Class) end
function Class.New(<$>) return new(<$ or #>) end
function Class.__add(p, q) return new(<p.$ + q.$>) end
function Class.__sub(p, q) return new(<p.$ - q.$>) end
function Class.__unm(p) return new(<-p.$>) end
function Class.__div(p, n) return new(<p.$ / n>) end
function Class.__mul(p, q)
    if type(p) == "number" then p, q = q, p end
    if type(q) == "number" then return new(<p.$ * q>) end
    return new(<p.$ * q.$>)
end
function Class.__eq(p, q) return <p.$ == q.$|and> end
function Class.__tostring(p) return ("(<%g>)"):format(<p.$>) end
function Class.Dot(p, q) return <p.$ * q.$|+> end
function Class.Lerp(p, q, t) return new(<p.$ + (q.$ - p.$) * t>) end
]]

local function define(class, fields, lastDefault)
    local source = componentwise:gsub("<([^>|]+)|?([^>]*)>", function(pattern, joiner)
        local parts = {}
        for i, field in ipairs(fields) do
            parts[i] = pattern:gsub("[$#]", { ["$"] = field, ["#"] = i == #fields and lastDefault or 0 })
        end
        return table.concat(parts, joiner == "" and ", " or " " .. joiner .. " ")
    end)
    assert(loadstring(source, "=qel/value_types"))(class, setmetatable, type)
end

define(Vector2, { "x", "y" })
define(Vector3, { "x", "y", "z" })
define(Vector4, { "x", "y", "z", "w" })
define(Color, { "r", "g", "b", "a" }, 1)
define(Quaternion, { "x", "y", "z", "w" }, 1)
define(Rect, { "x", "y", "width", "height" })

for _, Vector in ipairs({ Vector2, Vector3, Vector4 }) do
    function Vector:Length()
        return sqrt(Vector.Dot(self, self))
    end

    function Vector:Normalized()
        local length = Vector.Length(self)
        return length > 0 and Vector.__div(self, length) or Vector.New()
    end

    function Vector.Distance(p, q)
        return Vector.__sub(p, q):Length()
    end
end

function Vector3.Cross(p, q)
    return Vector3.New(p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x)
end

function Quaternion:Inverse()
    return Quaternion.New(-self.x, -self.y, -self.z, self.w)
end

--- Joins two rotations, or rotates a vector.
function Quaternion.__mul(p, q)
    local cross = Vector3.Cross(p, q)
    if not q.w then
        return Vector3.__add(q, (cross * p.w + Vector3.Cross(p, cross)) * 2)
    end
    local axis = cross + Vector3.__mul(q, p.w) + Vector3.__mul(p, q.w)
    return Quaternion.New(axis.x, axis.y, axis.z, p.w * q.w - Vector3.Dot(p, q))
end

function Rect:Position()
    return Vector2.New(self.x, self.y)
end

function Rect:Size()
    return Vector2.New(self.width, self.height)
end

--- Left, bottom, right, top.
function Rect:Edges()
    return self.x, self.y, self.x + self.width, self.y + self.height
end

function Rect:Contains(point)
    local left, bottom, right, top = self:Edges()
    return point.x >= left and point.x < right and point.y >= bottom and point.y < top
end

function Rect:Overlaps(other)
    local left, bottom, right, top = self:Edges()
    local otherLeft, otherBottom, otherRight, otherTop = Rect.Edges(other)
    return otherLeft < right and otherRight > left and otherBottom < top and otherTop > bottom
end

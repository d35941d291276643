-- A colour gradient from keys of { time, r, g, b, alpha }: the particle pages' colours over a lifetime.
return function(keys)
    local g = Gradient.New()
    for _, key in ipairs(keys) do
        g:AddColorKey(Color.New(key[2], key[3], key[4], 1), key[1])
        g:AddAlphaKey(key[5], key[1])
    end
    return g
end

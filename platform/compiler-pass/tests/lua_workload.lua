-- A workload for the Lua interpreter built by tov: each line printed is a
-- result the test knows.
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
print("fib", fib(27))

local words = {}
for word in ("the quick brown fox jumps over the lazy dog"):gmatch("%a+") do words[#words + 1] = word end
table.sort(words)
print("sorted", table.concat(words, ","))

local counts = {}
for _, word in ipairs(words) do counts[word] = (counts[word] or 0) + 1 end
print("the", counts.the, "fox", counts.fox)

print("format", string.format("%5.2f|%d|%x|%q", math.pi, 7 // 2, 255, "a\nb"))
print("arith", 7 / 2, 7 // 2, 7 % 3, 2 ^ 10, -7 // 2, math.maxinteger + 1 == math.mininteger)
print("gsub", (("hello world"):gsub("o", "0")), ("abc"):rep(3, "-"), ("Lua"):upper(), ("%d"):format(42))

local producer = coroutine.wrap(function() for i = 1, 5 do coroutine.yield(i * i) end end)
local squares = {}
for _ = 1, 5 do squares[#squares + 1] = producer() end
print("coroutine", table.concat(squares, " "))

local ok, message = pcall(function() error({code = 42}) end)
print("pcall", ok, message.code)
print("error", select(2, pcall(error, "plain", 0)))

local function counter()
    local n = 0
    return function() n = n + 1; return n end
end
local next_number = counter()
next_number(); next_number()
print("closure", next_number())

local big = {}
for i = 1, 100000 do big[i] = i * 2 end
local sum = 0
for _, v in ipairs(big) do sum = sum + v end
print("sum", sum)
collectgarbage()

print("utf8", utf8.len("h\u{e9}llo"), utf8.char(72, 105))
print("tostring", tostring(1e15), tostring(2^53), tostring(0.1), math.tointeger(3.0), 10 // 0.0)
print("string.pack", #string.pack("i4i8", 1, 2), string.unpack("<i4", string.pack("<i4", -5)))
local t = setmetatable({}, {__index = function(_, k) return k .. "!" end})
print("metatable", t.hi)
print("os", type(os.time()), os.getenv("NO_SUCH_VARIABLE_HERE"))

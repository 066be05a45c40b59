.pragma library

// The decorative scenes of the overview as pure functions of the clock:
// the scanning card's rocking scoop and gliding crumbs, and the success
// card's confetti. t is in seconds since 2001-01-01 00:00 UTC, so a scene
// rebuilt mid-cycle carries on where it was.

const referenceEpochSeconds = 978307200

function clockSeconds(epochMilliseconds) {
    return epochMilliseconds / 1000 - referenceEpochSeconds
}

// Where a repeating cycle stands, in [0, 1), for an item `delay` seconds behind.
function cyclePhase(t, delay, period) {
    let p = ((t - delay) % period) / period
    if (p < 0)
        p += 1
    return p >= 1 ? 0 : p
}

function easeInOutCubic(p) {
    return p < 0.5 ? 4 * p * p * p : 1 - Math.pow(2 - 2 * p, 3) / 2
}

// The scoop's tilt in degrees: upright at whole periods, -3 half-way.
function scoopRock(t, period) {
    return -1.5 * (1 - Math.cos(2 * Math.PI * t / period))
}

// Crumb `index`, starting (x, y) from the scoop's lip with radius r: the
// top-left corner of its 2r frame in the scene, its scale and its opacity.
function crumb(index, x, y, r, t, period) {
    const p = cyclePhase(t, 0.33 * index, period)
    const e = easeInOutCubic(p)
    const shrink = p > 0.75 ? 0.65 * 4 * (p - 0.75) : 0
    let opacity = 1
    if (p < 0.15)
        opacity = p / 0.15
    else if (p > 0.75)
        opacity = 1 - 4 * (p - 0.75)
    return {
        x: 136 - r + x * (1 - e),
        y: 146 - r + y * (1 - e),
        scale: 1 - shrink * e,
        opacity: opacity
    }
}

const confettiCount = 18
const confettiDistances = [120, 160, 200, 240]

// Particle `index` of the confetti in a width x height area: its centre,
// half-side and corner radius, scale and opacity.
function confetti(index, t, period, width, height) {
    const p = cyclePhase(t, 0.12 * index, period)
    const e = 1 - Math.pow(1 - p, 3)
    const angle = 2 * Math.PI * index / confettiCount + 0.3
    const distance = confettiDistances[index % 4]
    const half = 3 + 1.5 * (index % 3)
    return {
        centerX: width * 0.5 + e * 1.5 * distance * Math.cos(angle),
        centerY: height * 0.32 + e * (distance * Math.sin(angle) - 40),
        half: half,
        radius: index % 4 === 0 ? 2 : half,
        scale: 0.4 + 0.6 * e,
        opacity: p < 0.15 ? p / 0.15 : 1 - (p - 0.15) / 0.85
    }
}

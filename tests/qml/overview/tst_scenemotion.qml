import QtQuick
import QtTest
import Tidwick
import "qrc:/qt/qml/Tidwick/overview/SceneMotion.js" as SceneMotion
import "qrc:/qt/qml/Tidwick/overview/DiskBar.js" as DiskBar

// The overview's drawn motion as functions of the clock, the disk bar's
// widths, and the clock that drives the scenes.
TestCase {
    id: test

    name: "SceneMotion"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: sceneComponent

        SweepingAnimation {
            crumbs: [{ x: -120, y: -50, r: 6 }]
        }
    }

    Component {
        id: windowComponent

        Window {
            width: 300
            height: 240
            visible: true

            property alias scene: scene

            SweepingAnimation {
                id: scene
            }
        }
    }

    function test_cyclePhase_data() {
        return [
            { tag: "a whole period", t: 10, delay: 0, period: 2.5, p: 0 },
            { tag: "half-way", t: 11.25, delay: 0, period: 2.5, p: 0.5 },
            { tag: "a delay before the start wraps", t: 0.1, delay: 0.33, period: 2.5, p: 1 - 0.23 / 2.5 },
            { tag: "far from the reference date", t: 787000000.5, delay: 0, period: 2.5, p: 0.2 }
        ]
    }

    function test_cyclePhase(data) {
        fuzzyCompare(SceneMotion.cyclePhase(data.t, data.delay, data.period), data.p, 1e-6)
    }

    function test_theClockCountsFromTheReferenceDate() {
        compare(SceneMotion.clockSeconds(Date.UTC(2001, 0, 1)), 0)
        compare(SceneMotion.clockSeconds(Date.UTC(2001, 0, 2)), 86400)
    }

    function test_theScoopRocks_data() {
        return [
            { tag: "upright at a whole period", t: 5, rock: 0 },
            { tag: "most tilted half a period later", t: 6.25, rock: -3 },
            { tag: "half-tilted a quarter in", t: 5.625, rock: -1.5 }
        ]
    }

    function test_theScoopRocks(data) {
        fuzzyCompare(SceneMotion.scoopRock(data.t, 2.5), data.rock, 1e-9)
    }

    function test_aCrumbsCycle_data() {
        // Crumb 0 of the table: (-120, -50), radius 6; its lip is at (136, 146).
        return [
            { tag: "invisible at its start", t: 0, x: 10, y: 90, scale: 1, opacity: 0 },
            { tag: "opaque from 15 percent", t: 0.375, opacity: 1 },
            { tag: "half-way there at half the cycle", t: 1.25, x: 70, y: 115, scale: 1, opacity: 1 },
            { tag: "shrunk to 35 percent and gone at the lip", t: 2.5 - 1e-9, x: 130, y: 140, scale: 0.35, opacity: 0 }
        ]
    }

    function test_aCrumbsCycle(data) {
        const crumb = SceneMotion.crumb(0, -120, -50, 6, data.t, 2.5)
        if (data.x !== undefined) {
            fuzzyCompare(crumb.x, data.x, 1e-6)
            fuzzyCompare(crumb.y, data.y, 1e-6)
            fuzzyCompare(crumb.scale, data.scale, 1e-6)
        }
        fuzzyCompare(crumb.opacity, data.opacity, 1e-6)
    }

    function test_eachCrumbRunsBehindTheOneBefore() {
        const first = SceneMotion.crumb(0, -100, 0, 4, 1.0, 2.5)
        const second = SceneMotion.crumb(1, -100, 0, 4, 1.33, 2.5)
        fuzzyCompare(second.x, first.x, 1e-9)
        fuzzyCompare(second.opacity, first.opacity, 1e-9)
    }

    function test_confetti_data() {
        return [
            { tag: "at the burst point, small and invisible", index: 0, t: 0, cx: 150, cy: 64, scale: 0.4, opacity: 0 },
            { tag: "opaque at 15 percent", index: 0, t: 0.48, opacity: 1 },
            { tag: "gone at the end of the cycle", index: 5, t: 0.6 + 3.2 - 1e-9, opacity: 0, scale: 1 }
        ]
    }

    function test_confetti(data) {
        const particle = SceneMotion.confetti(data.index, data.t, 3.2, 300, 200)
        if (data.cx !== undefined) {
            fuzzyCompare(particle.centerX, data.cx, 1e-6)
            fuzzyCompare(particle.centerY, data.cy, 1e-6)
        }
        if (data.scale !== undefined)
            fuzzyCompare(particle.scale, data.scale, 1e-6)
        fuzzyCompare(particle.opacity, data.opacity, 1e-6)
    }

    function test_confettiFliesOutAlongItsDirection() {
        // Particle 4 (a square, 120 points) at the end of its flight.
        const particle = SceneMotion.confetti(4, 0.48 + 3.2 - 1e-9, 3.2, 300, 200)
        const angle = 2 * Math.PI * 4 / 18 + 0.3
        fuzzyCompare(particle.centerX, 150 + 1.5 * 120 * Math.cos(angle), 1e-4)
        fuzzyCompare(particle.centerY, 64 + 120 * Math.sin(angle) - 40, 1e-4)
        compare(particle.half, 3 + 1.5 * 1)
        compare(particle.radius, 2)
        compare(SceneMotion.confetti(5, 0, 3.2, 300, 200).radius, 3 + 1.5 * 2)
    }

    function test_sliceWidth_data() {
        return [
            { tag: "a quarter of a 408-point bar with four slices", width: 408, count: 4, bytes: 125, total: 500, expected: 100 },
            { tag: "never negative in a tiny bar", width: 4, count: 4, bytes: 125, total: 500, expected: 0 },
            { tag: "no capacity reads as one byte", width: 100, count: 1, bytes: 0, total: 0, expected: 0 }
        ]
    }

    function test_sliceWidth(data) {
        compare(DiskBar.sliceWidth(data.width, data.count, DiskBar.sliceShare(data.bytes, data.total)), data.expected)
    }

    function test_theSceneFollowsItsClock() {
        const scene = createTemporaryObject(sceneComponent, test)
        verify(scene.clock.running)
        const start = scene.t
        tryVerify(() => scene.t > start, 1000, "the clock moves")
        scene.visible = false
        verify(!scene.clock.running)
    }

    function test_theClockStopsWithItsWindow() {
        const window = createTemporaryObject(windowComponent, test)
        tryVerify(() => window.scene.clock.running, 2000, "running while shown")
        window.showMinimized()
        tryVerify(() => !window.scene.clock.running, 2000, "stopped while minimized")
        window.showNormal()
        tryVerify(() => window.scene.clock.running, 2000, "running again")
        window.hide()
        tryVerify(() => !window.scene.clock.running, 2000, "stopped while hidden")
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenerequest.h"

#include <cmath>

#include "wave/soundsynth.h"

namespace {

constexpr double MaxYaw = 180; // degrees either way: the view goes once round

} // namespace

// The one source of the limits: the option table and IsValid both take them from here, so a limit
// changed here changes for both. Both ends are allowed values.
TValueRange RangeOf(TRequestValue value)
{
    switch (value) {
    case TRequestValue::Nodes:
        return {0, TSimulation::MaxNodes};
    case TRequestValue::NodesV:
    case TRequestValue::NodesF:
        return {0, TSimulation::MaxNodeLines};
    case TRequestValue::Diameters:
        return {0, TSimulation::MaxDiameters};
    case TRequestValue::Size:
        return {MinSize, MaxSize};
    case TRequestValue::Yaw:
        return {-MaxYaw, MaxYaw};
    case TRequestValue::Pitch:
        return {-TOrbitCamera::MaxPitch, TOrbitCamera::MaxPitch};
    case TRequestValue::Zoom:
        return {TOrbitCamera::MinZoom, TOrbitCamera::MaxZoom};
    case TRequestValue::Scale:
        return {1, 4};
    case TRequestValue::ViewSide:
        return {64, 7680};
    case TRequestValue::Damping:
        return {0, TModeMix::MaxDamping};
    case TRequestValue::SoundPitch:
        return {TSoundSynth::MinPitch, TSoundSynth::MaxPitch};
    }
    // Reached only by a value that is none of the enumerators; the range then admits nothing but
    // 0.
    return {0, 0};
}

bool InRange(TRequestValue value, double number)
{
    const TValueRange range = RangeOf(value);
    return number >= range.Min && number <= range.Max; // false for NaN
}

// The wireframe is open to every object, the filled displays to all but the string.
bool OffersDisplay(TWaveKind kind, TDisplay display)
{
    return display == TDisplay::Wireframe || kind != wkString;
}

bool OffersDiameters(TWaveKind kind, TModes modes)
{
    return kind == wkCircle && modes == TModes::Exact;
}

// Tests the request as a whole, for requests that did not come through the option reader as well.
// Counts the object does not use must be in range too, and diameters must be 0 except for the
// circle in the exact modes. A mix has to be made for the same object, and a blow and a mix rule
// each other out.
bool IsValid(const TSceneRequest &r)
{
    using V = TRequestValue;
    // A width of 0 means that no view size is asked for, and then the scale counts. With any other
    // width both sides must be in range and the scale is not looked at, so a width without a
    // height fails.
    const bool view = r.ViewWidth == 0
                          ? InRange(V::Scale, r.Scale)
                          : InRange(V::ViewSide, r.ViewWidth) && InRange(V::ViewSide, r.ViewHeight);
    return IsKnownKind(r.Object) && OffersDisplay(r.Object, r.Display) && IsKnownModes(r.Modes) &&
           InRange(V::Diameters, r.Diameters) &&
           (r.Diameters == 0 || OffersDiameters(r.Object, r.Modes)) && InRange(V::Nodes, r.Nodes) &&
           InRange(V::NodesV, r.NodesV) && InRange(V::NodesF, r.NodesF) &&
           InRange(V::Size, r.Size) && InRange(V::Yaw, r.Yaw) && InRange(V::Pitch, r.Pitch) &&
           InRange(V::Zoom, r.Zoom) && InRange(V::SoundPitch, r.PitchHz) && view &&
           (r.Mix.Empty() || r.Mix.Kind() == r.Object) &&
           (!r.HasBlow || (IsBlowOf(r.Object, r.Blow) && r.Mix.Empty())) &&
           InRange(V::Damping, r.Damping);
}

namespace {

// The counts' exact mode as a one-term mix, for a damping given alone.
TModeMix CountsMix(const TSceneRequest &request)
{
    // The square's two counts go to Nodes and Nodes2: NodesV 2 and NodesF 1 give the index 2, 1
    // with 0 diameters. The other objects use Nodes alone, and the circle adds its diameters.
    const bool square = request.Object == wkSquare;
    TModeMix mix(request.Object);
    TMixTerm term;
    term.Index.Nodes = square ? request.NodesV : request.Nodes;
    term.Index.Nodes2 = square ? request.NodesF : 0;
    term.Index.Diameters = request.Object == wkCircle ? request.Diameters : 0;
    mix.Set(term);
    return mix;
}

} // namespace

TModeMix RequestMix(const TSceneRequest &request)
{
    // A mix in the request wins over the counts. Without a mix, a damping above 0 turns the counts
    // into a one-term mix; without either, the result is the empty mix.
    TModeMix mix = request.Mix.Empty() && request.Damping > 0 ? CountsMix(request) : request.Mix;
    mix.SetDamping(request.Damping);
    return mix;
}

// Each input is changed only where the request differs from what it shows,
// as a user leaves an input alone that already says the right thing.
void ApplyRequest(TSimulation &sim, const TSceneRequest &request)
{
    // Modes and object come first because the inputs that follow belong to them.
    if (request.Modes != sim.Modes())
        sim.SetModes(request.Modes);
    sim.SelectObject(request.Object);
    const float size = ShownSize(request.Size);
    if (size != sim.State().Size)
        sim.SetSize(size);
    if (request.Object == wkSquare) {
        if (request.NodesV != sim.State().NodesV)
            sim.SetNodes(TNodeInput::NodesV, request.NodesV);
        if (request.NodesF != sim.State().NodesF)
            sim.SetNodes(TNodeInput::NodesF, request.NodesF);
    } else if (request.Nodes != sim.State().Nodes) {
        sim.SetNodes(TNodeInput::Nodes, request.Nodes);
    }
    // Asked only after the modes and the object are set, so that the answer is about the scene
    // requested; where the input is not shown, the request's diameters are passed over.
    if (sim.State().DiametersShown && request.Diameters != sim.State().Diameters)
        sim.SetNodes(TNodeInput::Diameters, request.Diameters);
    // A blow takes the damping directly, a mix carries it inside. With no blow, no mix and no
    // damping, the mode set by the counts above stays as it is.
    if (request.HasBlow) {
        sim.Blow(request.Blow, request.Damping);
    } else if (!request.Mix.Empty() || request.Damping > 0) {
        sim.SetMix(RequestMix(request));
    }
    sim.SetDisplay(request.Display);
    // The speed and the view, as the speed menu, the view menu and the
    // mouse set them.
    if (request.Speed != sim.Speed())
        sim.SetSpeed(request.Speed);
    // A request with yaw 0, pitch 0 and zoom 1 makes no call, so the simulation keeps the view it
    // has.
    if (request.Yaw != 0 || request.Pitch != 0 || request.Zoom != 1)
        sim.SetView(request.Yaw, request.Pitch, request.Zoom);
    // Comes last, so that the motion or the full field starts from the finished scene. Still makes
    // no call.
    switch (request.State) {
    case TRunState::Still:
        break;
    case TRunState::Running:
        sim.StartPause();
        break;
    case TRunState::FullField:
        sim.ShowFullField();
        break;
    }
}

// The step as the simulation takes it: the speed's, times the mode's
// frequency ratio in the exact modes; a mix's as its motion's; a blow's
// frames from the blow on.
int FramesPerPeriod(const TSceneRequest &request)
{
    // Nothing of the request enters here, so the count is the same for every blow, whatever its
    // point, speed or damping.
    if (request.HasBlow)
        return TAnimationPeriod::OfBlow(TMixMotion()).Frames();
    // The same condition under which ApplyRequest sets a mix, so a damping alone is counted as a
    // mix here too. The two have to change together, or the count would no longer fit the motion
    // shown.
    if (!request.Mix.Empty() || request.Damping > 0) {
        const TModeMix mix = RequestMix(request);
        TMixMotion motion;
        // The step is chosen by the fastest term of the mix.
        motion.Start(mix, TimeStepFor(request.Speed, mix.FastestRatio()).Step);
        return TAnimationPeriod::OfMix(motion).Frames();
    }
    // In the classic modes the speed alone sets the step; the counts play no part.
    if (request.Modes != TModes::Exact)
        return TAnimationPeriod::Of(request.Modes, ExtendedPhaseStepOf(request.Speed)).Frames();
    const bool square = request.Object == wkSquare;
    const double ratio =
        FrequencyRatio(request.Object, request.Modes, square ? request.NodesV : request.Nodes,
                       square ? request.NodesF : 0, request.Diameters);
    return TAnimationPeriod::Of(request.Modes, ModePhaseStep(request.Speed, ratio)).Frames();
}

// A view size fixes the picture and sets the scale to 1: 1920 by 1080 is passed on as it stands.
// Otherwise the scene's own size is used with the request's scale, the same split that IsValid
// makes.
TViewGeometry RequestGeometry(const TSceneRequest &request)
{
    if (request.ViewWidth > 0)
        return ViewGeometry(request.ViewWidth, request.ViewHeight, 1);
    return ViewGeometry(TGMP::SceneWidth, TGMP::SceneHeight, request.Scale);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the scene options' reader (sim/sceneoptions): what
// `kvelmar --render` takes on its command line and the browser edition in
// its address, which anyone who sends a link writes.
//
// Input: an address's query without its "?": pairs separated by "&", each
// a name and its value separated by the first "="; both are decoded as the
// page's URLSearchParams decodes them ("%XX" a byte, "+" a space). A name
// is looked up in the reader's own table (FindSceneOption), so every
// option the table gains is fuzzed too; other names are ignored, as the
// page ignores them. An option given twice counts with its last value.
//
// Besides the sanitizers' checks it holds the reader to its promises:
//   - a refusal names an option that was given (and a conflict the other
//     given option too) and a problem that fits it: an option for other
//     objects than the one asked for, or for the exact modes while the
//     classic ones are asked for, or the string's filled display;
//   - an accepted request is valid (IsValid), and its frames are the
//     frames given, or 0 when none were;
//   - applied to a simulation at its start, an accepted request shows the
//     scene it asks for: the object, display, state, modes, counts, size
//     (by the size rule), view and mix of modes (the mix written as text
//     reads back to the same), a blow (strike=, pluck=: the blow shown, its
//     mix at the damping asked for) and the damping; and the frames of its
//     period are those the simulation counts.
//
// The simulation is loaded once, with coarse meshes of the three objects
// (KVELMAR_FUZZ_MESH_DIR, kvelmar_meshgen --coarse), and brought back to
// its start before each request: a fresh one would cost the zeroing of
// its objects' ten megabytes per input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/scenefacts.h"
#include "sim/sceneoptions.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "wave/sizerule.h"

#ifndef KVELMAR_FUZZ_MESH_DIR
#error "KVELMAR_FUZZ_MESH_DIR: the folder of the coarse mesh files"
#endif

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%XX" as the byte, "+" as a space; a "%" without two hex digits stays.
std::string Decoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

TSceneOptionTexts ReadQuery(std::string_view query)
{
    TSceneOptionTexts texts;
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        const std::size_t equals = std::min(pair.find('='), pair.size());
        const std::string name = Decoded(pair.substr(0, equals));
        const std::string value = Decoded(pair.substr(std::min(equals + 1, pair.size())));
        if (const TSceneOptionInfo *info = FindSceneOption(name))
            texts.Set(info->Option, value);
    }
    return texts;
}

bool BelongsTo(const TSceneOptionInfo &info, TWaveKind object)
{
    return (info.Objects & (1 << object)) != 0;
}

// A refusal: of a given option, for a reason that fits it. The choices
// are read first, so `asked` holds the object and the modes asked for.
void CheckRefusal(const TOptionFault &fault, const TSceneOptionTexts &texts,
                  const TSceneRequest &asked)
{
    Check(static_cast<std::size_t>(fault.Option) < SceneOptionCount);
    Check(texts.Given(fault.Option));
    const TSceneOptionInfo &info = SceneOptionInfo(fault.Option);
    // A mix's refusal says which term and why; no other refusal does.
    Check(bool(fault.Mix) ==
          (fault.Problem == TOptionProblem::BadValue && fault.Option == TSceneOption::Mix));
    Check(fault.Mix.Term >= 0);
    switch (fault.Problem) {
    case TOptionProblem::BadValue:
        break;
    case TOptionProblem::NotForObject:
        Check(!BelongsTo(info, asked.Object));
        break;
    case TOptionProblem::DisplayNotOffered:
        Check(fault.Option == TSceneOption::Display && !OffersDisplay(asked.Object, asked.Display));
        break;
    case TOptionProblem::Conflict:
        Check(fault.Other != fault.Option && texts.Given(fault.Other));
        break;
    case TOptionProblem::NotInModes:
        Check(info.ExactModesOnly && asked.Modes != TModes::Exact);
        break;
    default:
        Check(false);
    }
}

// Degrees the same way round: equal, or a whole turn apart (-180 and 180).
bool SameTurn(double a, double b)
{
    return a == b || std::abs(a - b) == 360;
}

// The simulation loaded once, at its start.
TSimulation &LoadedSimulation()
{
    static TSimulation sim(KVELMAR_FUZZ_MESH_DIR "/");
    static const bool loaded = [] {
        sim.Load();
        return sim.TakeErrors().empty();
    }();
    Check(loaded);
    return sim;
}

// Back to what a request sees of a simulation just loaded: every object
// stopped and read again with its starting values (size, counts, the
// circle's nodal diameters), the classic modes, the wireframe, the normal
// speed, the start view, the string.
void BackToStart(TSimulation &sim)
{
    sim.SetModes(TModes::Classic);
    for (TWaveKind kind : {wkSquare, wkCircle, wkString}) {
        sim.SelectObject(kind);
        sim.Stop();
    }
    sim.SetDisplay(TDisplay::Wireframe);
    sim.SetSpeed(TSpeed::Normal);
    sim.ResetView();
    Check(sim.TakeErrors().empty());
}

// The request set up on a simulation at its start: the scene it asks for.
void CheckApplied(const TSceneRequest &request)
{
    TSimulation &sim = LoadedSimulation();
    BackToStart(sim);
    ApplyRequest(sim, request);
    Check(sim.TakeErrors().empty());

    const TSceneFacts facts = DescribeScene(sim);
    Check(facts.Object == request.Object && facts.Display == request.Display &&
          facts.State == request.State && facts.Modes == request.Modes);
    if (request.Object == wkSquare)
        Check(facts.NodesV == request.NodesV && facts.NodesF == request.NodesF);
    else
        Check(facts.Nodes == request.Nodes);
    Check(facts.Diameters ==
          (OffersDiameters(request.Object, request.Modes) ? request.Diameters : 0));
    Check(facts.Size == ShownSize(request.Size));
    Check(SameTurn(sim.Camera().Yaw(), request.Yaw) && sim.Camera().Pitch() == request.Pitch &&
          sim.Camera().Zoom() == request.Zoom);
    Check(FramesPerPeriod(request) == sim.FramesPerPeriod());
    const bool moves = request.HasBlow || !request.Mix.Empty() || request.Damping > 0;
    Check(sim.State().MixShown == moves);
    Check((sim.BlowShown() != nullptr) == request.HasBlow);
    if (request.HasBlow) {
        // The blow's mix: from rest, at the damping asked for, within the
        // amplitude.
        Check(request.Modes == TModes::Exact && *sim.BlowShown() == request.Blow);
        Check(!sim.Mix().Empty() && sim.Mix().Damping() == request.Damping);
        Check(sim.Motion().Tau() == 0 || request.State != TRunState::Still);
        double sum = 0;
        for (const TMixTerm &term : sim.Mix())
            sum += std::fabs(term.Amplitude);
        Check(sum > 0 && std::isfinite(sum));
    } else if (moves) {
        Check(request.Modes == TModes::Exact && sim.Mix() == RequestMix(request));
        TModeMix again(request.Object);
        Check(!ReadMixText(MixText(sim.Mix()), request.Object, again) &&
              std::equal(again.begin(), again.end(), sim.Mix().begin(), sim.Mix().end()));
    }
}

const char *Outcome = "none";

} // namespace

// For the replay of the seeds: whether the reader accepted the last input.
extern "C" const char *KvelmarFuzzOutcome()
{
    return Outcome;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TSceneOptionTexts texts =
        ReadQuery(std::string_view(reinterpret_cast<const char *>(data), size));
    TSceneOptions options;
    const TOptionFault fault = ReadSceneOptions(texts, options);
    Outcome = fault ? "refused" : "accepted";
    if (fault) {
        CheckRefusal(fault, texts, options.Scene);
        return 0;
    }
    Check(IsValid(options.Scene));
    const bool framesGiven = texts.Given(TSceneOption::Frames);
    Check(framesGiven ? options.Frames >= 1 && options.Frames <= MaxFrames : options.Frames == 0);
    CheckApplied(options.Scene);
    return 0;
}

#!/usr/bin/env bash
# The kit's start-up as `sniper sim --kit-log --calls` shows it: remote defaults published and the
# fetched values activated, consent asked at the consent second, both networks started, the splash
# ad from the second session, the main menu; the consent region's form and what every service is
# told; remote values that change what the game does (the direct start, timed ads, every ad off,
# wrong-typed values kept at their defaults); the resume ad after a pause.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
run() {  # run <data dir> <sim options...>: the run's output in $dir/out
    local data="$1"
    shift
    "$sniper" --data-dir "$data" --content "$content" sim "$@" >"$dir/out" 2>"$dir/err" || {
        echo "FAIL: sim $*: exit $?"
        cat "$dir/err"
        fail=1
    }
}
line() {  # line <text> [<after>]: the number of the first output line past <after> holding it, or 0
    local n
    n=$(tail -n +$((${2:-0} + 1)) "$dir/out" | grep -nF -m1 -- "$1" | cut -d: -f1)
    [ -n "$n" ] && echo $((n + ${2:-0})) || echo 0
}
expect() {  # expect <text> <description>
    grep -qF -- "$1" "$dir/out" || { echo "FAIL: $2: no '$1' in the output"; fail=1; }
}
absent() {  # absent <text> <description>
    ! grep -qF -- "$1" "$dir/out" || { echo "FAIL: $2: '$1' in the output"; fail=1; }
}
in_order() {  # in_order <description> <text>...: each text appears after the one before it
    local what="$1" previous=0 previousText="the start" n
    shift
    for text in "$@"; do
        n=$(line "$text" "$previous")
        if [ "$n" -eq 0 ]; then
            echo "FAIL: $what: no '$text' after '$previousText'"
            fail=1
            return
        fi
        previous=$n previousText=$text
    done
}
at() {  # at <text> <from> <to> <description>: the first line holding text is at game time [from, to]
    local t
    t=$(grep -F -m1 -- "$1" "$dir/out" | sed -n 's/^t=\([0-9.]*\) .*/\1/p')
    if [ -z "$t" ] || ! awk -v t="$t" -v a="$2" -v b="$3" 'BEGIN { exit !(t >= a && t <= b) }'; then
        echo "FAIL: $4: '$1' at t=${t:-never}, expected between $2 and $3"
        fail=1
    fi
}

# A first run: the whole start-up, without the splash ad (never in the first session).
run "$dir/a" --kit-log --calls --seconds 9
in_order "the start-up timeline" \
    "call remote-config SetDefaults" "FirebaseTag : Default Values Are Set : 24" \
    "FirebaseTag : Remote data loaded and ready in" "call consent RequestConsentInfoUpdate" \
    "call first-ad-network Initialize" "call game-analytics Initialize" \
    "call mediation-network Initialize" "call attribution Start" \
    "GDPRTAG : GDPR Values That Has Been Sent Are" "SDK Initialization : All Plugins : True" \
    "scene 1 MainMenu"
at "call consent RequestConsentInfoUpdate" 1.0 1.1 "consent is asked for one second in"
at "call mediation-network Initialize" 4.0 4.1 "the second network starts two seconds after the first"
at "scene 1 MainMenu" 6.5 8.5 "the main menu opens inside the start-up window"
absent "Admob Splash Interstitial : True" "no splash ad in the first session"

# The second run shows the splash ad before the menu.
run "$dir/a" --kit-log --calls --seconds 12
in_order "the second session's splash ad" "SDK Initialization : Session Number : 2" \
    "Ads Call : Admob Splash Interstitial : True" "scene 1 MainMenu"

# The consent region: the form, the stored answer and what every service receives.
run "$dir/b" --kit-log --calls --seconds 9 --scenario consent_eea
in_order "the consent form" "GDPRTAG : Consent Form Is Available" "call consent ConsentForm.Show" \
    "GDPRTAG : GdprApplies : 1 : purposeConsents : 11000010110 : ispersonalized ads : 0"
expect '"AdPersonalization":"Denied","AdStorage":"Denied"' "the first analytics service is denied"
expect '"google_dma":{"ad_personalization":"0","ad_user_data":"0","eea":"1"}' \
    "the attribution service's record"
expect 'call mediation-network SetHasUserConsent {"consent":false}' "the second network: no consent"
expect 'call mediation-network SetDoNotSell {"do_not_sell":true}' "the second network: do not sell"
[ "$(grep -c "call mediation-network SetHasUserConsent" "$dir/out")" = 1 ] ||
    { echo "FAIL: the consent is sent more than once"; fail=1; }
[ "$("$sniper" --data-dir "$dir/b" prefs get KorvaneISGDPRAPPLIES)" = 1 ] ||
    { echo "FAIL: consent rules apply is not stored"; fail=1; }
[ "$("$sniper" --data-dir "$dir/b" prefs get KorvaneISPERSONALIZEDADS)" = 0 ] ||
    { echo "FAIL: personalised ads not allowed is not stored"; fail=1; }

# Remote values: the mission straight away, then a timed ad every 40 s after the loading image.
run "$dir/c" --kit-log --seconds 52 --scenario remote_values
expect "scene 37 Controller" "DirectInGame opens the mission"
absent "scene 1 MainMenu" "DirectInGame skips the main menu"
at "Ads Call : Interstitial Placement : RandomAds" 49.4 49.7 "the timed ad 40 s and the loading image after the start-up"

# Values of the wrong type keep their defaults and are logged: the menu, no timed ad.
run "$dir/d" --seconds 60 --scenario remote_wrong_types
expect 'the remote value "DirectInGame" is "30", not a boolean; the default False stays' \
    "a number for a flag is logged"
expect 'the remote value "RandomsAdsTimer" is empty, not a number; the default -1 stays' \
    "an empty period is logged"
expect "scene 1 MainMenu" "a wrong-typed direct start keeps the menu"

# A second session comes back from the background: the resume ad (the splash interstitial, with
# the rewarded one switched off by default).
run "$dir/e" --quiet --seconds 9
run "$dir/e" --kit-log --seconds 30 --pause-at 15 --resume-at 20
in_order "the resume ad" "app to the background" "app back to the foreground after 5.0 s" \
    "Ads Call : Admob Splash Interstitial : True"

# Every ad switched off remotely: no splash, timed, resume or placement ad, whatever else it says.
run "$dir/f" --quiet --seconds 9
run "$dir/f" --kit-log --seconds 60 --scenario remote_ads_off --pause-at 15 --resume-at 20 \
    --show-ad interstitial:GameEnd@25
expect "app back to the foreground" "the app came back"
absent "Ads Call" "no ad is shown with every ad off"

if [ $fail -eq 0 ]; then echo "kit_startup: all passed"; fi
exit $fail

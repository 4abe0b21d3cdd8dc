#!/usr/bin/env bash
# Renders the web pages of pages.txt with Debian's Chromium and keeps their
# screenshots here, scaled to few colours: grids drawn as HTML tables and on
# canvases, in several fonts, light and dark.
# usage: make_pages.sh
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The puzzle as table rows; marks gives each empty cell its candidates' small digits.
table() {
    local digits=$1 marks=${2:-} html="" r c d
    for r in $(seq 0 8); do
        html+="<tr>"
        for c in $(seq 0 8); do
            d=${digits:$((r * 9 + c)):1}
            if [ "$d" != 0 ]; then html+="<td class=g>$d</td>"
            elif [ -n "$marks" ] && [ $(((r + c) % 3)) -eq 0 ]; then html+="<td><div class=m>1 3<br>5 7<br>&nbsp; 9</div></td>"
            else html+="<td></td>"; fi
        done
        html+="</tr>"
    done
    printf '%s' "$html"
}

# A canvas script that draws the puzzle in the given font and digits.
canvas() {
    local digits=$1 font=$2 colours=$3 offset=$4
    cat <<HTML
<canvas id=c width=460 height=460></canvas><script>
const d="$digits", c=document.getElementById('c').getContext('2d'), s=50, o=5;
const [bg, fg, giv] = [$colours];
c.fillStyle=bg; c.fillRect(0,0,460,460);
for (let i=0;i<81;i++) if ((Math.floor(i/9)+i%9)%4==0) { c.fillStyle=giv; c.fillRect(o+i%9*s,o+Math.floor(i/9)*s,s,s); }
c.strokeStyle=fg;
for (let i=0;i<=9;i++) { c.lineWidth = i%3 ? 1 : 3;
  c.beginPath(); c.moveTo(o+i*s,o); c.lineTo(o+i*s,o+9*s); c.stroke();
  c.beginPath(); c.moveTo(o,o+i*s); c.lineTo(o+9*s,o+i*s); c.stroke(); }
c.fillStyle=fg; c.font="$font"; c.textAlign="center"; c.textBaseline="middle";
for (let i=0;i<81;i++) if (d[i]!="0") c.fillText(String.fromCodePoint(d.charCodeAt(0)*0+$offset+Number(d[i])), o+i%9*s+s/2, o+Math.floor(i/9)*s+s/2+2);
</script>
HTML
}

style='table{border-collapse:collapse;border:3px solid currentColor} td{width:40px;height:40px;border:1px solid #888;text-align:center;padding:0}
tr:nth-child(3n) td{border-bottom:3px solid currentColor} td:nth-child(3n){border-right:3px solid currentColor}'

while read -r name digits; do
    case $name in
        table-dejavu-light)
            body="<style>$style body{font:26px 'DejaVu Sans';color:#000;background:#fff}</style><h2>Today's puzzle</h2><table>$(table "$digits")</table><p>Fill in the grid.</p>";;
        table-liberation-dark)
            body="<style>$style body{font:bold 28px 'Liberation Serif';color:#ddd;background:#1e1e1e} td{border-color:#666}</style><h3>Dark mode</h3><table>$(table "$digits")</table>";;
        canvas-ipa-fullwidth)
            body="<body style='background:#f4f4f4;font-family:IPAGothic'><p>全角数字のナンプレ</p>$(canvas "$digits" "32px IPAGothic" "'#fff','#000','#e8e8e8'" 65296)</body>";;
        canvas-noto-bold)
            body="<body style='background:#223'>$(canvas "$digits" "bold 34px 'Noto Sans CJK JP'" "'#112','#eee','#334'" 48)</body>";;
        table-coloured-marks)
            body="<style>$style body{font:24px 'Liberation Sans';background:#fff} td.g{background:#dde8ff;color:#124} .m{font:9px 'DejaVu Sans Mono';color:#777;line-height:11px}</style><table>$(table "$digits" marks)</table>";;
        news-page)
            lorem=$(for _ in $(seq 30); do printf 'The council met on Tuesday to discuss the new library hours and the state of the roads. '; done)
            body="<style>$style body{font:15px 'DejaVu Serif';background:#f7f3ea;columns:1} td{width:30px;height:30px;font-size:20px} .c{float:left;width:330px;margin-right:20px} .t{font-size:13px;text-align:justify}</style><h1>The Daily Paper</h1><div class=c><table>$(table "$digits")</table><p>Number Place, medium</p></div><div class=t>$lorem</div><p class=t>$lorem</p>";;
    esac
    printf '<!doctype html><meta charset=utf-8><body style="margin:12px">%s' "$body" > "$work/$name.html"
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=720,620 \
        --screenshot="$work/$name.png" "file://$work/$name.html" >/dev/null 2>&1
    convert "$work/$name.png" -colors 48 "PNG8:$name.png"
done < pages.txt

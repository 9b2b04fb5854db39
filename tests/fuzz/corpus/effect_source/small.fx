technique T
pass 0
parameter float x
[vertex]
void main(){}
[fragment]
void main(){}
